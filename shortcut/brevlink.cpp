#include "brevlink.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The escapes of a string value: backslash, newline, tab, carriage return,
// and a leading blank, which a reader would otherwise drop.
std::string escapeValue(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case ' ':
            out += i == 0 ? "\\s" : " ";
            break;
        default: out += c;
        }
    }
    return out;
}

// The program path as the one argument of an Exec line: quoted when it holds
// a reserved character, with ", `, $ and \ escaped inside the quotes, and
// every % doubled so that no field code is read out of it.
std::string execArgument(const std::string& path)
{
    static const char reserved[] = " \t\n\"'\\><~|&;$*?#()`";
    bool quote = path.empty();
    for (const char c : path)
        if (std::strchr(reserved, c) != nullptr && c != '\0')
            quote = true;
    std::string out;
    if (quote)
        out += '"';
    for (const char c : path) {
        if (c == '%') {
            out += "%%";
        } else if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    if (quote)
        out += '"';
    return out;
}

// The link file's name without its folder and its last extension.
std::string entryName(const std::string& link)
{
    const std::size_t slash = link.find_last_of('/');
    std::string name = slash == std::string::npos ? link : link.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

bool writeAll(int fd, const std::string& data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

} // namespace

extern "C" BREVLINK_EXPORT int CreateLink(const char* target, const char* link, const char* desc)
{
    if (target == nullptr || link == nullptr || *target == '\0' || *link == '\0')
        return 0;
    const std::string linkPath(link);
    const std::string name = entryName(linkPath);
    if (name.empty())
        return 0;

    std::string entry;
    entry += "[Desktop Entry]\n";
    entry += "Type=Application\n";
    entry += "Name=" + escapeValue(name) + "\n";
    entry += "Comment=" + escapeValue(desc != nullptr ? std::string(desc) : std::string()) + "\n";
    // The general escapes apply on top of the Exec quoting: a backslash
    // inside the quotes is written four times.
    entry += "Exec=" + escapeValue(execArgument(target)) + "\n";
    entry += "Terminal=false\n";

    // Written beside the link under a temporary name, then renamed over it,
    // so an existing shortcut is replaced whole or left as it was.
    std::string temp = linkPath + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return 0;
    bool ok = writeAll(fd, entry);
    ok = ::fchmod(fd, 0644) == 0 && ok;
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok)
        ok = ::rename(temp.c_str(), linkPath.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return 0;
    }
    return 1;
}
