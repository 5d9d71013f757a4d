#pragma once
// Files and folders. Paths are file-system bytes (UTF-8 on Linux), not
// Windows-1252 text; PathToText turns one into text for a message.
#include <string>
#include <string_view>
#include <vector>

namespace rtl {

inline constexpr char PathDelim = '/';

// The whole file as bytes; EFOpenError when it cannot be opened or read.
std::string ReadFileBytes(const std::string& path);
// Creates or truncates the file and writes the bytes; EFCreateError when it
// cannot be created, EInOutError when the write fails.
void WriteFileBytes(const std::string& path, std::string_view bytes);
// Appends the bytes; the file is created when missing.
void AppendFileBytes(const std::string& path, std::string_view bytes);

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Creates the folder and its missing parents; false when that fails, with
// errno saying why.
bool ForceDirectories(const std::string& path);
// The same, raising EFCreateError that names the folder which could not be
// made (the first missing parent, when that is the one) and why.
void CreateFolders(const std::string& path);
// The folder when it exists and can be entered, else its nearest parent
// that can; "" when none can (a relative path, or not even the root).
std::string NearestExistingFolder(std::string_view folder);
// Names (not paths) of the entries of a folder matching a wildcard mask
// (`*`, `?`), compared without regard to letter case; "." and ".." excluded.
std::vector<std::string> ListFolder(const std::string& folder, std::string_view mask);
bool MatchesMask(std::string_view name, std::string_view mask);

// The folder part with its trailing delimiter ("" when there is none).
std::string ExtractFilePath(std::string_view path);
std::string ExtractFileName(std::string_view path);
std::string ExtractFileExt(std::string_view path);  // with its dot
std::string IncludeTrailingPathDelimiter(std::string_view path);
std::string ExcludeTrailingPathDelimiter(std::string_view path);

// The folder of the running program's file, with a trailing delimiter.
std::string ProgramFolder();
// The user's home, configuration and cache folders for this program
// ($XDG_CONFIG_HOME/<program>/, $XDG_CACHE_HOME/<program>/), with a trailing
// delimiter; they are created when missing.
std::string HomeFolder();
std::string UserConfigFolder();
std::string UserCacheFolder();
// The program's folder name under the XDG folders.
inline constexpr const char* ProgramDataName = "visualizador-xml";

// The system's text for an error number, in Portuguese whatever the
// machine's language ("Permissão negada"), as Windows-1252 text.
std::string SystemErrorText(int errorNumber);

// A path as Windows-1252 text, for messages.
std::string PathToText(std::string_view path);

}  // namespace rtl
