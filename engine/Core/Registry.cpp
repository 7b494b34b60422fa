#include "engine/Core/Registry.h"

#include "engine/Core/ErrorInterpreter.h"
#include "engine/Core/Exception.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace orvek::core {

namespace {

using Values = std::vector<std::pair<std::string, std::string>>;

const char* const OPEN_FAILED = "Could not open registry key: ";
const char* const QUERY_FAILED = "Could not query registry key value: ";
const char* const SET_FAILED = "Could not set registry key value: ";
const char* const CREATE_FAILED = "Could not create registry key: ";

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return home;
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
        result->pw_dir != nullptr && result->pw_dir[0] == '/') {
        return result->pw_dir;
    }
    return "";
}

// Builds the key's file path; EINVAL when the key does not name a path
// strictly below the root (empty components, "." and ".." are refused).
int keyPath(Registry::Root root, const std::string& key, std::string& path) {
    const std::string base = Registry::getRootPath(root);
    if (base.empty()) {
        return ENOENT;
    }
    path = base;
    std::string component;
    for (std::size_t i = 0; i <= key.size(); ++i) {
        if (i == key.size() || key[i] == '\\' || key[i] == '/') {
            if (component.empty() || component == "." || component == "..") {
                return EINVAL;
            }
            path += '/';
            path += component;
            component.clear();
        } else if (key[i] == '\0') {
            return EINVAL;
        } else {
            component += key[i];
        }
    }
    return 0;
}

// Opens the key's file; an error code on failure.
int openKey(Registry::Root root, const std::string& key, int flags, std::string& path, int& fd) {
    if (const int code = keyPath(root, key, path); code != 0) {
        return code;
    }
    fd = open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int code = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        close(fd);
        fd = -1;
        return code;
    }
    return 0;
}

int readAll(int fd, std::string& data) {
    char buffer[4096];
    for (;;) {
        const ssize_t count = read(fd, buffer, sizeof(buffer));
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (count == 0) {
            return 0;
        }
        data.append(buffer, static_cast<std::size_t>(count));
    }
}

// One value a line: the name, "=" and the data, with '\', line feeds, '='
// and NUL written as "\\", "\n", "\=" and "\0".
void escape(const std::string& text, std::string& out) {
    for (const char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '=': out += "\\="; break;
        case '\0': out += "\\0"; break;
        default: out += c; break;
        }
    }
}

bool parse(const std::string& data, Values& values) {
    std::size_t i = 0;
    while (i < data.size()) {
        if (data[i] == '\n') {
            ++i;
            continue;
        }
        std::string fields[2];
        int field = 0;
        for (; i < data.size() && data[i] != '\n'; ++i) {
            const char c = data[i];
            if (c == '=') {
                if (field == 1) {
                    return false;
                }
                field = 1;
            } else if (c == '\\') {
                if (++i == data.size()) {
                    return false;
                }
                switch (data[i]) {
                case '\\': fields[field] += '\\'; break;
                case 'n': fields[field] += '\n'; break;
                case '=': fields[field] += '='; break;
                case '0': fields[field] += '\0'; break;
                default: return false;
                }
            } else {
                fields[field] += c;
            }
        }
        if (field != 1) {
            return false;
        }
        values.emplace_back(std::move(fields[0]), std::move(fields[1]));
    }
    return true;
}

int readValues(int fd, Values& values) {
    std::string data;
    if (const int code = readAll(fd, data); code != 0) {
        return code;
    }
    return parse(data, values) ? 0 : EBADMSG;
}

int writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t count = write(fd, data.data() + done, data.size() - done);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        done += static_cast<std::size_t>(count);
    }
    return 0;
}

// Replaces the key's file as a whole: a failed write leaves the old one.
int replaceKey(const std::string& path, mode_t mode, const Values& values) {
    std::string data;
    for (const auto& [name, value] : values) {
        escape(name, data);
        data += '=';
        escape(value, data);
        data += '\n';
    }
    std::string temporary = path + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    int code = writeAll(fd, data);
    if (code == 0 && fchmod(fd, mode) != 0) {
        code = errno;
    }
    if (code == 0 && fsync(fd) != 0) {
        code = errno;
    }
    if (close(fd) != 0 && code == 0) {
        code = errno;
    }
    if (code == 0 && rename(temporary.c_str(), path.c_str()) != 0) {
        code = errno;
    }
    if (code != 0) {
        unlink(temporary.c_str());
    }
    return code;
}

// A failed step of a value's reading: its message and the error code (0: none).
struct Failure {
    const char* what;
    int code;
};

// Reads the value `name` of the key `key` into `value`, up to its first NUL.
Failure query(Registry::Root root, const std::string& key, const std::string& name, std::string& value) {
    std::string path;
    int fd = -1;
    if (const int code = openKey(root, key, O_RDONLY, path, fd); code != 0) {
        return {OPEN_FAILED, code};
    }
    Values values;
    const int code = readValues(fd, values);
    close(fd);
    if (code != 0) {
        return {QUERY_FAILED, code};
    }
    for (const auto& [valueName, data] : values) {
        if (valueName == name) {
            if (data.size() + 1 > Registry::VALUE_SIZE) {
                return {QUERY_FAILED, EOVERFLOW};
            }
            value = data.substr(0, data.find('\0'));
            return {QUERY_FAILED, 0};
        }
    }
    return {QUERY_FAILED, ENOENT};
}

[[noreturn]] void fail(const char* what, int code) {
    ORVEK_THROW(what + ErrorInterpreter::getSystemError(static_cast<unsigned int>(code)));
}

} // namespace

std::string Registry::getRootPath(Root root) {
    switch (root) {
    case Root::CURRENT_USER: {
        const char* config = std::getenv("XDG_CONFIG_HOME");
        if (config != nullptr && config[0] == '/') {
            return config;
        }
        const std::string home = homeFolder();
        return home.empty() ? home : home + "/.config";
    }
    }
    return "";
}

std::string Registry::getKeyPath(Root root, const std::string& key) {
    std::string path;
    return keyPath(root, key, path) == 0 ? path : std::string();
}

void Registry::create(Root root, const std::string& key) {
    std::string path;
    if (const int code = keyPath(root, key, path); code != 0) {
        fail(CREATE_FAILED, code);
    }
    // The root and the keys above this one are folders, private to the user.
    for (std::string::size_type end = path.find('/', 1); end != std::string::npos; end = path.find('/', end + 1)) {
        const std::string folder = path.substr(0, end);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            fail(CREATE_FAILED, errno);
        }
    }
    const int fd = open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        fail(CREATE_FAILED, errno);
    }
    struct stat status {};
    const int code = fstat(fd, &status) != 0 ? errno : (S_ISREG(status.st_mode) ? 0 : EISDIR);
    close(fd);
    if (code != 0) {
        fail(CREATE_FAILED, code);
    }
}

std::string Registry::get(Root root, const std::string& key, const std::string& name) {
    std::string value;
    if (const Failure failure = query(root, key, name, value); failure.code != 0) {
        fail(failure.what, failure.code);
    }
    return value;
}

std::optional<std::string> Registry::find(Root root, const std::string& key, const std::string& name) {
    std::string value;
    const Failure failure = query(root, key, name, value);
    if (failure.code == ENOENT) {
        return std::nullopt;
    }
    if (failure.code != 0) {
        fail(failure.what, failure.code);
    }
    return value;
}

void Registry::set(Root root, const std::string& key, const std::string& name, const std::string& value) {
    std::string path;
    int fd = -1;
    if (const int code = openKey(root, key, O_RDWR, path, fd); code != 0) {
        fail(OPEN_FAILED, code);
    }
    struct stat status {};
    int code = fstat(fd, &status) == 0 ? 0 : errno;
    Values values;
    if (code == 0) {
        code = readValues(fd, values);
    }
    close(fd);
    if (code == 0) {
        bool replaced = false;
        for (auto& entry : values) {
            if (entry.first == name) {
                entry.second = value;
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            values.emplace_back(name, value);
        }
        code = replaceKey(path, status.st_mode & 07777, values);
    }
    if (code != 0) {
        fail(SET_FAILED, code);
    }
}

} // namespace orvek::core
