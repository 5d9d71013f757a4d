#include "rtl/Files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include "rtl/Cp1252.h"
#include "rtl/Exceptions.h"
#include "rtl/Strings.h"

namespace rtl {

namespace {

std::string SystemError() { return SystemErrorText(errno); }

// The Portuguese texts of the errors a user meets with files and folders,
// for a machine without the C library's Portuguese messages.
struct OwnErrorText {
    int number;
    const char* text;
};
constexpr OwnErrorText kOwnErrorTexts[] = {
    {EPERM, "Operação não permitida"},
    {ENOENT, "Arquivo ou diretório inexistente"},
    {EIO, "Erro de entrada/saída"},
    {ENXIO, "Endereço ou dispositivo inexistente"},
    {EACCES, "Permissão negada"},
    {EBUSY, "Dispositivo ou recurso está ocupado"},
    {EEXIST, "Arquivo existe"},
    {ENOTDIR, "Não é um diretório"},
    {EISDIR, "É um diretório"},
    {EMFILE, "Muitos arquivos abertos"},
    {ENOSPC, "Não há espaço disponível no dispositivo"},
    {EROFS, "Sistema de arquivos somente para leitura"},
    {ENAMETOOLONG, "Nome de arquivo muito longo"},
    {ELOOP, "Muitos níveis de links simbólicos"},
    {EDQUOT, "Quota de disco excedida"},
    {ETIMEDOUT, "Tempo esgotado para conexão"},
};

void WriteBytes(const std::string& path, std::string_view bytes, std::ios::openmode mode) {
    std::ofstream out(path, std::ios::binary | mode);
    if (!out)
        throw EFCreateError("Não foi possível criar o arquivo " + PathToText(path) + ". " +
                            SystemError());
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw EInOutError("Erro ao gravar o arquivo " + PathToText(path) + ". " + SystemError());
}

}  // namespace

std::string SystemErrorText(int errorNumber) {
    // The C library's own Portuguese messages, when the machine has them.
    static const locale_t portuguese =
        newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, "pt_BR.UTF-8", static_cast<locale_t>(nullptr));
    static const locale_t plain = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (portuguese) {
        const std::string utf8 = strerror_l(errorNumber, portuguese);
        const bool translated = !plain || utf8 != strerror_l(errorNumber, plain);
        if (translated)
            if (auto ansi = Utf8ToAnsi(utf8)) return *ansi;
    }
    for (const OwnErrorText& e : kOwnErrorTexts)
        if (e.number == errorNumber) return e.text;
    const std::string utf8 = plain ? strerror_l(errorNumber, plain) : std::strerror(errorNumber);
    return Utf8ToAnsi(utf8).value_or(utf8);
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const int openError = in ? 0 : errno;
    struct stat st {};
    if (!in || stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        throw EFOpenError("Não foi possível abrir o arquivo " + PathToText(path) + ". " +
                          SystemErrorText(!in ? openError : S_ISDIR(st.st_mode) ? EISDIR : errno));
    std::string data;
    data.resize(static_cast<size_t>(st.st_size));
    in.read(data.data(), static_cast<std::streamsize>(data.size()));
    data.resize(static_cast<size_t>(in.gcount()));
    // A file that grew meanwhile (or a pseudo-file without a size): read on.
    char buf[65536];
    while (in.read(buf, sizeof buf) || in.gcount() > 0)
        data.append(buf, static_cast<size_t>(in.gcount()));
    if (in.bad()) throw EFOpenError("Erro ao ler o arquivo " + PathToText(path) + ".");
    return data;
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
    WriteBytes(path, bytes, std::ios::trunc);
}

void AppendFileBytes(const std::string& path, std::string_view bytes) {
    WriteBytes(path, bytes, std::ios::app);
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// Makes the folder and its missing parents; on failure `failed` is the
// folder that could not be made, and errno says why.
bool MakeFolders(const std::string& path, std::string& failed) {
    const std::string p = ExcludeTrailingPathDelimiter(path);
    failed = p;
    if (p.empty()) return false;
    if (DirectoryExists(p)) return true;
    const std::string parent = ExcludeTrailingPathDelimiter(ExtractFilePath(p));
    if (!parent.empty() && parent != p && !MakeFolders(parent, failed)) return false;
    failed = p;
    if (mkdir(p.c_str(), 0777) == 0) return true;
    const int error = errno;
    if (DirectoryExists(p)) return true;
    errno = error;
    return false;
}

}  // namespace

bool ForceDirectories(const std::string& path) {
    std::string failed;
    return MakeFolders(path, failed);
}

void CreateFolders(const std::string& path) {
    std::string failed;
    if (!MakeFolders(path, failed)) {
        const int error = errno;
        throw EFCreateError("Não foi possível criar a pasta " + PathToText(failed) + ". " + SystemErrorText(error));
    }
}

std::string NearestExistingFolder(std::string_view folder) {
    std::string at = ExcludeTrailingPathDelimiter(folder);
    while (!at.empty() && at.front() == PathDelim) {
        if (DirectoryExists(at) && access(at.c_str(), R_OK | X_OK) == 0) return at;
        if (at.size() == 1) break;
        at = ExcludeTrailingPathDelimiter(ExtractFilePath(at));
    }
    return {};
}

bool MatchesMask(std::string_view name, std::string_view mask) {
    // Iterative wildcard match with backtracking on the last "*".
    size_t n = 0, m = 0, starM = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || AnsiUpperChar(mask[m]) == AnsiUpperChar(name[n]))) {
            ++n, ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starM = m++, starN = n;
        } else if (starM != std::string_view::npos) {
            m = starM + 1, n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

std::vector<std::string> ListFolder(const std::string& folder, std::string_view mask) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return names;
    while (dirent* e = readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        if (MatchesMask(name, mask)) names.emplace_back(name);
    }
    closedir(dir);
    return names;
}

std::string ExtractFilePath(std::string_view path) {
    const auto p = path.rfind(PathDelim);
    return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p + 1));
}

std::string ExtractFileName(std::string_view path) {
    const auto p = path.rfind(PathDelim);
    return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string ExtractFileExt(std::string_view path) {
    const std::string name = ExtractFileName(path);
    const auto p = name.rfind('.');
    return p == std::string::npos ? std::string() : name.substr(p);
}

std::string IncludeTrailingPathDelimiter(std::string_view path) {
    std::string r(path);
    if (r.empty() || r.back() != PathDelim) r += PathDelim;
    return r;
}

std::string ExcludeTrailingPathDelimiter(std::string_view path) {
    std::string r(path);
    while (r.size() > 1 && r.back() == PathDelim) r.pop_back();
    return r;
}

std::string ProgramFolder() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return IncludeTrailingPathDelimiter(".");
    return ExtractFilePath(std::string_view(buf, static_cast<size_t>(n)));
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    return IncludeTrailingPathDelimiter(home && *home ? home : "/");
}

namespace {
std::string XdgFolder(const char* variable, const char* fallback) {
    const char* v = std::getenv(variable);
    const std::string base = v && *v && v[0] == '/' ? std::string(v) : HomeFolder() + fallback;
    const std::string folder = IncludeTrailingPathDelimiter(base) + ProgramDataName + PathDelim;
    ForceDirectories(folder);
    return folder;
}
}  // namespace

std::string UserConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }
std::string UserCacheFolder() { return XdgFolder("XDG_CACHE_HOME", ".cache"); }

std::string PathToText(std::string_view path) {
    if (auto ansi = Utf8ToAnsi(path)) return *ansi;
    return std::string(path);
}

}  // namespace rtl
