#pragma once
#include <string>
#include <string_view>

// A file a run writes for the person who started it (a report, a record, a screenshot),
// written so that it never harms what its name already points at. A regular file, or a
// missing one, is written beside itself under a temporary name and renamed over at the end, so
// a kill or a full disk leaves the last whole one; a symbolic link keeps pointing where it did,
// at the new file. A character device or a FIFO is written in place, never replaced; "-", and
// any name for this process's standard output, writes to standard output. Anything else (a
// folder, a socket, a block device, a link to nothing) is refused.
class OutputFile {
public:
    enum class Kind {
        Replaced,  // a regular or missing file: written beside, renamed over
        Stream,    // a character device or FIFO: written in place as the bytes come
        Standard,  // standard output
    };

    // Whether sPath can take an output, its kind, and the reason when it cannot (a phrase
    // that follows the name: "is a folder"). Looks at the file system only; a FIFO without a
    // reader is found when opened.
    static bool Check(const std::string& sPath, Kind& kind, std::string& sWhy);
    // Writes the bytes as the whole file; false with the reason when any of it failed (the
    // file as it was is then left).
    static bool WriteWhole(const std::string& sPath, std::string_view bytes, std::string& sWhy);

    // Opens the output for bytes that come over a run; for a replaced file they go to
    // "<name>.part" until Finish, so a run killed before it leaves the part beside the name.
    explicit OutputFile(std::string sPath);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool opened() const { return m_fd >= 0; }
    Kind kind() const { return m_kind; }
    const std::string& error() const { return m_sError; }
    // Writes the bytes through to the file; false once any write has failed.
    bool Write(std::string_view bytes);
    // Syncs the bytes to the disk (a replaced file) and renames it in; false when anything
    // failed, the part then removed and the old file kept.
    bool Finish();

    static constexpr const char* kPartSuffix = ".part";

private:
    bool Fail(const std::string& sWhy);

    std::string m_sPath;  // where the file ends (a link's target)
    std::string m_sPart;  // where the bytes go first; empty for a stream
    Kind m_kind = Kind::Replaced;
    int m_fd = -1;
    std::string m_sError;
};
