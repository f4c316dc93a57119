#include "data/CodePage.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <map>
#include <memory>
#include <string>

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

const char* safeName(const char* codePage)
{
    return (codePage && *codePage) ? codePage : "CP1252";
}

} // namespace

std::string decodeText(std::string_view bytes, const char* codePage)
{
    std::string out;
    if (bytes.empty())
        return out;
    Converter& conv = converter("UTF-8", safeName(codePage));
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
