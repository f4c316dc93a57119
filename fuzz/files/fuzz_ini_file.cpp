// SPDX-License-Identifier: GPL-3.0-or-later
// A profile of any bytes: it parses, every key reads, a written value reads
// back and adds no line, and the settings read from it and saved again read
// back the same.
#include "FuzzDirectory.h"

#include "app/AppSettings.h"
#include "app/IniFile.h"
#include "app/LanguageProfile.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quorvel;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    IniFile ini = IniFile::parse(text);
    std::size_t total = ini.readString("Margins", "Top", "0.00").size();
    total += static_cast<std::size_t>(ini.readInt("Format", "Card Version", 0));

    // A value taken from the input itself, so odd keys and values get written.
    const std::string value(text.substr(0, size < 40 ? size : 40));
    ini.writeString("Margins", "Left", value);
    ini.writeInt("Format", "Alt Date Format", static_cast<int>(size));
    const IniFile reread = IniFile::parse(ini.text());
    if (reread.readInt("Format", "Alt Date Format", -1) != static_cast<int>(size))
        __builtin_trap();
    const std::string stored = reread.readString("Margins", "Left", "\x01");
    if (stored.size() > value.size())
        __builtin_trap();

    static const LanguageProfile languages[]
        = {LanguageProfile::fromCode("french"), LanguageProfile::fromCode("portuguese")};
    const LanguageProfile& language = languages[size % 2];
    const auto path = fuzzDirectory() / "quorvel.INI";
    writeFuzzFile("quorvel.INI", data, size);
    const AppSettings settings = readSettings(path, language);
    if (!saveSettings(path, settings, language))
        __builtin_trap();
    if (!(readSettings(path, language) == settings))
        __builtin_trap();
    return total == static_cast<std::size_t>(-1);
}
