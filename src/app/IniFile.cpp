// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/IniFile.h"

#include "app/AtomicFile.h"
#include "app/RegularFile.h"

#include <cstdint>
#include <iterator>

namespace quorvel {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kNpos = std::string::npos;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// ASCII only on purpose: under a Turkish locale the C library folds 'I' to a
// dotless i, and the profile's names must match whatever locale is set.
char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldAscii(a[i]) != foldAscii(b[i]))
            return false;
    return true;
}

// The name of a "[name]" line, or false when the line is no section header.
bool sectionName(std::string_view line, std::string_view& name)
{
    line = trim(line);
    if (line.empty() || line.front() != '[')
        return false;
    line.remove_prefix(1);
    const auto close = line.find(']');
    name = trim(line.substr(0, close));
    return true;
}

// The key and value of a "key=value" line, or false for any other line.
bool keyValue(std::string_view line, std::string_view& key, std::string_view& value)
{
    std::string_view name;
    if (sectionName(line, name))
        return false;
    const auto eq = line.find('=');
    if (eq == kNpos)
        return false;
    key = trim(line.substr(0, eq));
    value = trim(line.substr(eq + 1));
    return !key.empty();
}

// Text in 16 or 32 bits a character, as an editor may save a profile: a
// byte order mark of those encodings, or a first character whose high or
// low byte is zero (an INI file begins with an ASCII character).
bool isWideText(std::string_view text)
{
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")
        || text.starts_with(std::string_view("\0\0\xFE\xFF", 4)))
        return true;
    return text.size() >= 2 && ((text[0] == '\0') != (text[1] == '\0'));
}

} // namespace

IniFile IniFile::load(const std::filesystem::path& path)
{
    std::string bytes;
    bool complete = false;
    if (!readRegularFile(path, kMaxFileSize, bytes, &complete))
        return {};
    if (!complete) {
        IniFile ini;
        ini.m_tooLarge = true;
        return ini;
    }
    return parse(bytes);
}

IniFile IniFile::parse(std::string_view text)
{
    IniFile ini;
    // Read as 8-bit text, such a file gives no setting (the defaults hold);
    // written to, it would become a file in two encodings.
    ini.m_wideText = isWideText(text);
    if (text.starts_with(kByteOrderMark)) {
        ini.m_byteOrderMark = true;
        text.remove_prefix(kByteOrderMark.size());
    }
    ini.m_finalLineEnd = text.empty() || text.back() == '\n' || text.back() == '\r';
    while (!text.empty()) {
        const auto end = text.find_first_of("\r\n");
        Line parsed;
        parsed.text = std::string(text.substr(0, end));
        if (end == kNpos) {
            text = {};
        } else if (text[end] == '\n') {
            text.remove_prefix(end + 1);
        } else if (end + 1 < text.size() && text[end + 1] == '\n') {
            parsed.end = LineEnd::CrLf;
            text.remove_prefix(end + 2);
        } else {
            parsed.end = LineEnd::Cr;
            text.remove_prefix(end + 1);
        }
        ini.m_lines.push_back(std::move(parsed));
    }
    if (!ini.m_lines.empty())
        ini.m_defaultEnd = ini.m_lines.front().end;
    return ini;
}

std::size_t IniFile::findSection(std::string_view section) const
{
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        std::string_view name;
        if (sectionName(m_lines[i].text, name) && sameName(name, section))
            return i;
    }
    return kNpos;
}

std::size_t IniFile::findKey(std::size_t header, std::string_view key) const
{
    for (std::size_t i = header + 1; i < m_lines.size(); ++i) {
        std::string_view name, k, v;
        if (sectionName(m_lines[i].text, name))
            break;
        if (keyValue(m_lines[i].text, k, v) && sameName(k, key))
            return i;
    }
    return kNpos;
}

const IniFile::Line* IniFile::findLine(std::string_view section, std::string_view key) const
{
    const auto header = findSection(section);
    if (header == kNpos)
        return nullptr;
    const auto at = findKey(header, key);
    return at == kNpos ? nullptr : &m_lines[at];
}

bool IniFile::contains(std::string_view section, std::string_view key) const
{
    return findLine(section, key) != nullptr;
}

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view fallback) const
{
    const Line* line = findLine(section, key);
    if (!line)
        return std::string(fallback);
    std::string_view k, v;
    keyValue(line->text, k, v);
    return std::string(v.substr(0, kMaxValueLength));
}

int IniFile::readInt(std::string_view section, std::string_view key, int fallback) const
{
    const Line* line = findLine(section, key);
    if (!line)
        return fallback;
    std::string_view k, v;
    keyValue(line->text, k, v);

    std::size_t i = 0;
    while (i < v.size() && isBlank(v[i]))
        ++i;
    bool negative = false;
    if (i < v.size() && (v[i] == '+' || v[i] == '-')) {
        negative = v[i] == '-';
        ++i;
    }
    // Wrapping at 32 bits keeps an overlong number defined and keeps its low
    // bits, which are all the settings use.
    std::uint32_t n = 0;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i)
        n = n * 10u + static_cast<std::uint32_t>(v[i] - '0');
    if (negative)
        n = 0u - n;
    return static_cast<int>(n);
}

IniFile::Line IniFile::makeLine(std::string text) const { return Line{std::move(text), m_defaultEnd}; }

void IniFile::endLastLine()
{
    // A file that stopped without a line end gets one before a new line
    // follows, in the file's own style.
    if (!m_finalLineEnd && !m_lines.empty())
        m_lines.back().end = m_defaultEnd;
    m_finalLineEnd = true;
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value)
{
    value = value.substr(0, value.find_first_of("\r\n"));
    std::string entry = std::string(key) + "=" + std::string(value);

    auto header = findSection(section);
    if (header == kNpos) {
        endLastLine();
        m_lines.push_back(makeLine("[" + std::string(section) + "]"));
        m_lines.push_back(makeLine(std::move(entry)));
        return;
    }
    const auto at = findKey(header, key);
    if (at != kNpos) {
        m_lines[at].text = std::move(entry);
        return;
    }
    // After the section's last key, so that blank lines and comments that
    // lead into the next section stay in front of it.
    std::size_t insertAt = header + 1;
    for (std::size_t i = header + 1; i < m_lines.size(); ++i) {
        std::string_view name, k, v;
        if (sectionName(m_lines[i].text, name))
            break;
        if (keyValue(m_lines[i].text, k, v))
            insertAt = i + 1;
    }
    if (insertAt == m_lines.size())
        endLastLine();
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insertAt), makeLine(std::move(entry)));
}

void IniFile::writeInt(std::string_view section, std::string_view key, int value)
{
    writeString(section, key, std::to_string(value));
}

std::string IniFile::text() const
{
    std::string out;
    if (m_byteOrderMark)
        out += kByteOrderMark;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        out += m_lines[i].text;
        const bool last = i + 1 == m_lines.size();
        if (last && !m_finalLineEnd)
            break;
        switch (m_lines[i].end) {
        case LineEnd::Lf:
            out += '\n';
            break;
        case LineEnd::CrLf:
            out += "\r\n";
            break;
        case LineEnd::Cr:
            out += '\r';
            break;
        }
    }
    return out;
}

bool IniFile::save(const std::filesystem::path& path) const
{
    if (m_tooLarge || m_wideText)
        return false;
    return writeOwnFile(path, text());
}

} // namespace quorvel
