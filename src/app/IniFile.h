// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// A profile file in the usual INI form: "[Section]" lines, then "key=value"
// lines. Section and key names match without regard to ASCII case. Every
// line the program does not change (other sections, other keys, comments,
// blank lines, odd lines) is written back byte for byte and in its place.
class IniFile {
public:
    IniFile() = default;

    // No profile the program writes comes near this; a larger file is not
    // taken as a profile at all.
    static constexpr std::size_t kMaxFileSize = 1 << 20;
    // Values longer than this are cut to it when read: no setting needs more.
    static constexpr std::size_t kMaxValueLength = 255;

    // Reads a file; a missing file or anything but a regular file gives an
    // empty profile. A file over kMaxFileSize also reads as empty, and such a
    // profile is never saved over, so its bytes are not lost.
    static IniFile load(const std::filesystem::path& path);
    // Reads any bytes: LF, CR LF or CR-only line ends (mixed too), a UTF-8
    // byte order mark, no final line end, NUL bytes and overlong lines are
    // all taken as they come.
    static IniFile parse(std::string_view text);

    // The value of a key, blanks around it removed and cut to
    // kMaxValueLength; `fallback` when absent.
    std::string readString(std::string_view section, std::string_view key, std::string_view fallback) const;
    // The leading decimal number of a value (blanks skipped, optional sign;
    // no digits give 0); `fallback` when the key is absent.
    int readInt(std::string_view section, std::string_view key, int fallback) const;
    bool contains(std::string_view section, std::string_view key) const;
    // False for a file in 16 or 32 bits a character (UTF-16, as some
    // editors save text): it reads as empty and is never saved over.
    bool isEightBitText() const { return !m_wideText; }

    // Sets a key: its line is rewritten in place, or a new line goes at the
    // end of its section, or a new section goes at the end of the file.
    // A value is cut at its first line break so it cannot add lines.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInt(std::string_view section, std::string_view key, int value);

    // The file text as it would be written.
    std::string text() const;
    // Writes the whole file by the rules of writeOwnFile; false when it could
    // not be written (the old file is then unchanged) or the file was too
    // large to be read.
    [[nodiscard]] bool save(const std::filesystem::path& path) const;

private:
    enum class LineEnd : unsigned char { Lf, CrLf, Cr };
    struct Line {
        std::string text;          // without its line end
        LineEnd end = LineEnd::Lf; // how it ended (or would end)
    };

    // Index of the first header line of a section, or kNpos.
    std::size_t findSection(std::string_view section) const;
    // Index of a key line within the section that starts at `header`, or kNpos.
    std::size_t findKey(std::size_t header, std::string_view key) const;
    const Line* findLine(std::string_view section, std::string_view key) const;
    Line makeLine(std::string text) const;
    void endLastLine();

    std::vector<Line> m_lines;
    bool m_byteOrderMark = false;
    bool m_finalLineEnd = true;         // the last line had a line end
    LineEnd m_defaultEnd = LineEnd::Lf; // line end for new lines, after the file's first line
    bool m_tooLarge = false;            // loaded from a file over kMaxFileSize
    bool m_wideText = false;            // text in 16 or 32 bits a character: never saved over
};

} // namespace quorvel
