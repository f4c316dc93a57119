// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/CodePage.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <strings.h>

namespace quorvel {
namespace {

constexpr const char* kReplacementCharacter = "\xEF\xBF\xBD"; // U+FFFD in UTF-8

// One conversion descriptor per direction and code page, opened on first use
// and kept: the list fills and sorts decode hundreds of names in a row.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (valid())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return m_cd; }

private:
    iconv_t m_cd;
};

Converter& converter(const char* to, const char* from)
{
    thread_local std::map<std::string, std::unique_ptr<Converter>> cache;
    std::string key = std::string(to) + '\n' + from;
    auto& slot = cache[key];
    if (!slot)
        slot = std::make_unique<Converter>(to, from);
    iconv(slot->get(), nullptr, nullptr, nullptr, nullptr); // back to the initial state
    return *slot;
}

const char* safeName(const char* codePage) { return (codePage && *codePage) ? codePage : "CP1252"; }

// The code pages of the language profiles hold one character a byte and no
// state between bytes: a byte always stands for the same character. Their
// text is decoded through a table of the 256 answers iconv gives for single
// bytes, asked once: the list fill decodes every name of the congregation
// while the window opens.
constexpr const char* kSingleBytePages[] = {"CP1250", "CP1251", "CP1252", "CP1253", "CP1254", "CP1257"};

struct ByteTable {
    struct Entry {
        char utf8[4];
        std::uint8_t size;
    };
    std::array<Entry, 256> entries{};
};

std::unique_ptr<ByteTable> makeByteTable(Converter& conv)
{
    auto table = std::make_unique<ByteTable>();
    for (int value = 0; value < 256; ++value) {
        char byte = static_cast<char>(value);
        char* in = &byte;
        std::size_t inLeft = 1;
        char utf8[8];
        char* outPtr = utf8;
        std::size_t outLeft = sizeof utf8;
        iconv(conv.get(), nullptr, nullptr, nullptr, nullptr);
        const std::size_t rc = iconv(conv.get(), &in, &inLeft, &outPtr, &outLeft);
        std::size_t size = static_cast<std::size_t>(outPtr - utf8);
        if (rc == static_cast<std::size_t>(-1) || inLeft != 0 || size == 0 || size > 4) {
            std::memcpy(utf8, kReplacementCharacter, 3);
            size = 3;
        }
        ByteTable::Entry& entry = table->entries[static_cast<std::size_t>(value)];
        std::memcpy(entry.utf8, utf8, size);
        entry.size = static_cast<std::uint8_t>(size);
    }
    iconv(conv.get(), nullptr, nullptr, nullptr, nullptr);
    return table;
}

// The table of a single-byte page, made on first use; null for any other
// page, and for a page this system cannot convert (decoded the long way,
// which knows what to do then). Looked up by the page's place in the list:
// a decode asks for it every time, so no key is built and no converter
// reset until a table must be made.
const ByteTable* byteTable(const char* codePage)
{
    constexpr std::size_t kPages = std::size(kSingleBytePages);
    thread_local std::array<std::unique_ptr<ByteTable>, kPages> tables;
    thread_local std::array<bool, kPages> tried{};
    for (std::size_t i = 0; i < kPages; ++i) {
        if (::strcasecmp(kSingleBytePages[i], codePage) != 0)
            continue;
        if (!tried[i]) {
            tried[i] = true;
            Converter& conv = converter("UTF-8", kSingleBytePages[i]);
            if (conv.valid())
                tables[i] = makeByteTable(conv);
        }
        return tables[i].get();
    }
    return nullptr;
}

} // namespace

std::string decodeText(std::string_view bytes, const char* codePage)
{
    std::string out;
    if (bytes.empty())
        return out;
    const char* page = safeName(codePage);
    if (const ByteTable* table = byteTable(page)) {
        out.reserve(bytes.size() * 2);
        for (unsigned char c : bytes) {
            const ByteTable::Entry& entry = table->entries[c];
            out.append(entry.utf8, entry.size);
        }
        return out;
    }

    Converter& conv = converter("UTF-8", page);
    if (!conv.valid()) {
        // An unknown code page still gives readable ASCII and never fails.
        for (unsigned char c : bytes) {
            if (c < 0x80)
                out += static_cast<char>(c);
            else
                out += kReplacementCharacter;
        }
        return out;
    }

    out.reserve(bytes.size() * 2);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char chunk[256];
    while (inLeft > 0) {
        char* outPtr = chunk;
        std::size_t outLeft = sizeof chunk;
        const std::size_t rc = iconv(conv.get(), &in, &inLeft, &outPtr, &outLeft);
        out.append(chunk, static_cast<std::size_t>(outPtr - chunk));
        if (rc != static_cast<std::size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // A byte the code page does not define (or a cut sequence): one
        // replacement character for it, then go on with the next byte.
        out += kReplacementCharacter;
        ++in;
        --inLeft;
        iconv(conv.get(), nullptr, nullptr, nullptr, nullptr);
    }
    // A page that combines characters (Hebrew's points) may still hold the
    // last one.
    char* outPtr = chunk;
    std::size_t outLeft = sizeof chunk;
    iconv(conv.get(), nullptr, nullptr, &outPtr, &outLeft);
    out.append(chunk, static_cast<std::size_t>(outPtr - chunk));
    return out;
}

bool encodeText(std::string_view utf8, const char* codePage, std::string& out)
{
    out.clear();
    if (utf8.empty())
        return true;
    Converter& conv = converter(safeName(codePage), "UTF-8");
    if (!conv.valid())
        return false;

    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char chunk[256];
    while (inLeft > 0) {
        char* outPtr = chunk;
        std::size_t outLeft = sizeof chunk;
        const std::size_t rc = iconv(conv.get(), &in, &inLeft, &outPtr, &outLeft);
        out.append(chunk, static_cast<std::size_t>(outPtr - chunk));
        if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
            out.clear();
            return false;
        }
    }
    // Flush any pending shift state (none for the 8-bit pages, but harmless).
    char* outPtr = chunk;
    std::size_t outLeft = sizeof chunk;
    iconv(conv.get(), nullptr, nullptr, &outPtr, &outLeft);
    out.append(chunk, static_cast<std::size_t>(outPtr - chunk));
    return true;
}

} // namespace quorvel
