/*
 * Sends a run's output to a regular file, a stream or standard output without leaving a
 * half-written file under the final name. The constructor runs Check to choose the kind and then
 * opens a descriptor; Write may follow any number of times, and Finish must come last, since for a
 * replaced file its rename is what makes the bytes appear. An open descriptor marks a usable
 * object: Fail and Finish both reset it to -1, after which Write and Finish return false.
 */
#include "platform/services/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {
// Inode numbers are unique only within one device, so both fields must match.
bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A regular or missing file is renamed into its folder, which must be there and writable.
bool FolderTakesFiles(const fs::path& file, std::string& sWhy) {
    // A bare name such as "report.txt" has an empty parent path, which stands for the current
    // folder.
    const fs::path parent = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code ec;
    if (!fs::is_directory(parent, ec)) {
        sWhy = "is in a folder that does not exist (" + parent.string() + ")";
        return false;
    }
    if (::access(parent.c_str(), W_OK | X_OK) != 0) {
        sWhy = "is in a folder that cannot be written (" + parent.string() + ")";
        return false;
    }
    return true;
}

// Where a replaced file's bytes end: a link's target, so that the link stays a link.
std::string Destination(const std::string& sPath) {
    std::error_code ec;
    // Resolves the part of the path that exists and keeps the rest, so a file not yet made still
    // gets a name.
    const fs::path target = fs::weakly_canonical(sPath, ec);
    return ec ? sPath : target.string();
}
}  // namespace

bool OutputFile::Check(const std::string& sPath, Kind& kind, std::string& sWhy) {
    kind = Kind::Replaced;
    if (sPath == "-") {
        kind = Kind::Standard;
        return true;
    }
    struct stat st {};
    if (::stat(sPath.c_str(), &st) != 0) {
        struct stat link {};
        // stat follows links and lstat does not: ENOENT from the first with success from the
        // second means a dangling link.
        if (errno == ENOENT && ::lstat(sPath.c_str(), &link) == 0) {
            sWhy = "is a link to nothing";
            return false;
        }
        if (errno != ENOENT) {
            sWhy = std::string("cannot be looked at (") + std::strerror(errno) + ")";
            return false;
        }
        return FolderTakesFiles(Destination(sPath), sWhy);
    }
    struct stat out {};
    // Comes before the type tests: with output redirected to a log and that log named here, a
    // rename would leave standard output writing to the old, unlinked file.
    if (::fstat(STDOUT_FILENO, &out) == 0 && SameFile(st, out)) {
        kind = Kind::Standard;
        return true;
    }
    if (S_ISDIR(st.st_mode)) {
        sWhy = "is a folder";
        return false;
    }
    if (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode)) {
        sWhy = S_ISSOCK(st.st_mode)  ? "is a socket"
               : S_ISBLK(st.st_mode) ? "is a block device"
                                     : "is not a file";
        return false;
    }
    // A rename needs rights on the folder alone and would replace a read-only file, so the file's
    // own permission is tested here.
    if (::access(sPath.c_str(), W_OK) != 0) {
        sWhy = "exists and cannot be written";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        kind = Kind::Stream;
        return true;
    }
    return FolderTakesFiles(Destination(sPath), sWhy);
}

bool OutputFile::WriteWhole(const std::string& sPath, std::string_view bytes, std::string& sWhy) {
    OutputFile file(sPath);
    const bool bOk = file.opened() && file.Write(bytes) && file.Finish();
    if (!bOk)
        sWhy = file.error();
    return bOk;
}

OutputFile::OutputFile(std::string sPath) : m_sPath(std::move(sPath)) {
    std::string why;
    if (!Check(m_sPath, m_kind, why)) {
        Fail(why);
        return;
    }
    // A duplicate, so that closing it in Finish or Fail leaves the process's standard output open.
    if (m_kind == Kind::Standard) {
        m_fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    } else if (m_kind == Kind::Stream) {
        // Not blocking while it opens: a FIFO nobody reads is an error, not a hang.
        m_fd = ::open(m_sPath.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (m_fd < 0 && errno == ENXIO) {
            Fail("is a FIFO that nobody reads");
            return;
        }
        // Blocking again once open: a full pipe then makes a write wait instead of failing with
        // EAGAIN.
        if (m_fd >= 0)
            ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    } else {
        // Resolved before the part is named, so both lie in the target's folder and the rename
        // stays within it.
        m_sPath = Destination(m_sPath);
        m_sPart = m_sPath + kPartSuffix;
        struct stat part {};
        if (::lstat(m_sPart.c_str(), &part) == 0 && !S_ISREG(part.st_mode)) {
            Fail("cannot be written beside " + m_sPart + ", which is not a regular file");
            return;
        }
        m_fd = ::open(m_sPart.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    }
    if (m_fd < 0) {
        Fail(std::string("cannot be opened (") + std::strerror(errno) + ")");
        return;
    }
    // A reader that goes away is a failed write with a line, not the end of the game.
    if (m_kind != Kind::Replaced)
        std::signal(SIGPIPE, SIG_IGN);
}

OutputFile::~OutputFile() {
    // Not finished: a part stays beside the name, as a killed run leaves it.
    if (m_fd >= 0)
        ::close(m_fd);
}

bool OutputFile::Write(std::string_view bytes) {
    if (m_fd < 0)
        return false;
    // A write may take fewer bytes than asked: if 6 of 10 go out, the next pass sends the last 4.
    while (!bytes.empty()) {
        const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Fail(std::string("could not be written (") + std::strerror(errno) + ")");
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

bool OutputFile::Finish() {
    if (m_fd < 0)
        return false;
    // The sync precedes the rename so that the name does not reach bytes still missing from the
    // disk. Pipes and terminals skip it, as fsync can fail on them.
    const bool bSynced = m_kind != Kind::Replaced || ::fsync(m_fd) == 0;
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (!bSynced || closed != 0)
        return Fail(std::string("could not be written (") + std::strerror(errno) + ")");
    if (m_kind == Kind::Replaced && ::rename(m_sPart.c_str(), m_sPath.c_str()) != 0)
        return Fail(std::string("could not be renamed in (") + std::strerror(errno) + ")");
    return true;
}

// Keeps the first reason, closes the descriptor and removes the part; returns false so callers can
// return its result directly.
bool OutputFile::Fail(const std::string& sWhy) {
    if (m_sError.empty())
        m_sError = sWhy;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_sPart.empty())
        ::unlink(m_sPart.c_str());
    return false;
}
