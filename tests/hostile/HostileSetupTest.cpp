// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own files and its inputs in the set-ups a careless user or
// an attacker makes: links to devices, FIFOs, read-only files and folders,
// endless and huge files, a file-size limit, a full disk. Each case runs in
// a child process, so that a hang ends in an alarm and permissions can be
// tested as an unprivileged user (CI runs as root, whom they do not stop).
#include "app/AppSettings.h"
#include "app/LanguageProfile.h"
#include "data/ExtendedFile.h"
#include "data/PublisherFile.h"
#include "data/RemarksFile.h"
#include "layout/CardLayout.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <memory>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Id the unprivileged child takes with setuid. Set-ups chown files and folders to it, so the child
// owns them and only their mode bits can stop a write.
constexpr uid_t kNobodyUid = 65534;
// Group the child takes with setgid. FileOfSharedGroup gives root's file this group, so the child
// can write it only through the group bits of 0664.
constexpr gid_t kNogroupGid = 65534;

// Reads the whole file as raw bytes. A missing or unreadable file gives an empty string, because
// the stream just fails.
std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates or truncates the file and writes the bytes exactly. Binary mode keeps CR and LF as
// written, which the line-end tests rely on.
void writeAll(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// ftruncate extends the file with a hole, so the 64 GiB file of HugeSparse takes almost no disk. A
// failed ASSERT returns only from this helper, so callers check HasFatalFailure.
void makeSparse(const fs::path& path, off_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
}

// Matches ".tmp" anywhere in a name, not only at its end, and looks only at the folder's own
// entries, not its subfolders.
bool leftTemporaryFile(const fs::path& folder)
{
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".tmp") != std::string::npos)
            return true;
    return false;
}

// The defaults (not exited, code -1) are also what the caller gets when fork or waitpid fails, so
// such a failure reads as an abnormal end.
struct ChildOutcome {
    bool exited = false;
    int code = -1;
    // Zero unless a signal killed the child. A hang shows up here as SIGALRM.
    int signal = 0;
};

// A default-built value imposes nothing: the child keeps the parent's ids and its inherited size
// limit.
struct ChildLimits {
    bool unprivileged = false;
    // Byte limit for RLIMIT_FSIZE. RLIM_INFINITY means no limit is set.
    rlim_t fileSize = RLIM_INFINITY;
};

// Runs `body` in a child process; its return value is the exit code. A
// child that hangs is ended by an alarm after 20 seconds.
template <class Body>
ChildOutcome inChild(const ChildLimits& limits, Body&& body)
{
    // Empties stdio buffers before the fork, so the child starts with none of the parent's pending
    // output.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    // In the child, the alarm comes first, so the privilege drop and the body are both bounded.
    // SIGALRM's default action kills the process, and the parent reports that signal.
    if (pid == 0) {
        ::alarm(20);
        // The order matters. Supplementary groups and the gid must be dropped while still root,
        // because after setuid the process can no longer change them. Exit code 90 lets the test
        // tell a failed drop from a failed save.
        if (limits.unprivileged) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNogroupGid) != 0 || ::setuid(kNobodyUid) != 0)
                ::_exit(90);
        }
        // Ignoring SIGXFSZ turns a write past the limit into an error return instead of a kill.
        // Without it, the save would end by signal and never report failure.
        if (limits.fileSize != RLIM_INFINITY) {
            // As the programs do at start-up: the write fails instead.
            std::signal(SIGXFSZ, SIG_IGN);
            // Soft and hard limits are equal, so the body cannot raise the limit again.
            rlimit limit{limits.fileSize, limits.fileSize};
            // Exit code 91 marks a limit that could not be set.
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(91);
        }
        ::_exit(body());
    }
    // Stays at its defaults when fork or waitpid fails.
    ChildOutcome outcome;
    int status = 0;
    // Waits for this child only. Any other result leaves exited false, which the tests assert
    // against.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return outcome;
    outcome.exited = WIFEXITED(status);
    // An exit code is only meaningful after a normal exit. Otherwise it stays -1 and the signal
    // field says why.
    outcome.code = outcome.exited ? WEXITSTATUS(status) : -1;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return outcome;
}

// A folder per case that an unprivileged child can reach.
class CaseFolder {
public:
    // mkdtemp makes the root 0700. The chmod to 0755 lets the unprivileged child reach work inside
    // it. Cases change work's owner, mode or mount, while the root stays the fixed parent for
    // cleanup.
    CaseFolder()
    {
        // mkdtemp rewrites the XXXXXX in place, which is why the pattern is a writable string
        // passed by data().
        std::string pattern = (fs::temp_directory_path() / "quorvel-hostile-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary directory");
        root_ = pattern;
        ::chmod(root_.c_str(), 0755);
        work_ = root_ / "work";
        fs::create_directory(work_);
    }
    // Undoes what cases did before deleting. It detaches a mounted tmpfs and restores a writable
    // mode on work, because a 0555 folder would stop remove_all from deleting its entries. The
    // error_code overload keeps the destructor from throwing.
    ~CaseFolder()
    {
        if (mounted_)
            ::umount2(work_.c_str(), MNT_DETACH);
        ::chmod(work_.c_str(), 0755);
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const fs::path& work() const { return work_; }
    // A 64 KiB file system in place of the work folder; false when this
    // machine does not allow the mount.
    bool mountSmallDisk()
    {
        // Mounting needs privilege. When it fails, mounted_ stays false and the caller falls back
        // to a file-size limit. Anything created in work before the mount is hidden under it.
        mounted_ = ::mount("tmpfs", work_.c_str(), "tmpfs", 0, "size=64k,mode=0755") == 0;
        return mounted_;
    }

private:
    fs::path root_, work_;
    // Tells the destructor whether work_ must be unmounted.
    bool mounted_ = false;
};

// ---- Saving the program's own files ----------------------------------------

// One of the two files the program writes.
struct OwnFile {
    const char* name;
    const char* fileName;
    // Writes content that differs from what saveNew produces, so holdsNew and expectUnchanged can
    // tell old from new.
    void (*writeOld)(const fs::path& file);
    bool (*saveNew)(const fs::path& folder); // as the program saves it
    bool (*holdsNew)(const fs::path& file);  // read back by the program's reader
};
// Lets gtest print a parameter by its name instead of a dump of its bytes.
void PrintTo(const OwnFile& row, std::ostream* out) { *out << row.name; }

// Every slot holds "9.99", unlike both the 0x01 bytes written as old content and the defaults.
CardLayout newLayout()
{
    CardLayout layout;
    for (int slot = 0; slot < kLayoutSlotCount; ++slot)
        layout.setValue(slot, "9.99");
    return layout;
}

// The top margin 1.23 differs from the old profile's Top=0.10, so a read-back proves the new
// values were stored.
AppSettings newSettings()
{
    AppSettings s;
    s.dateFormat = 3;
    s.lastNameFirst = 1;
    s.topMargin = "1.23";
    s.leftMargin = "0.45";
    return s;
}

const LanguageProfile& french()
{
    // A function-local static, built on the first call and reused by every case.
    static const LanguageProfile language = LanguageProfile::fromCode("french");
    return language;
}

// One row per own file. Crossed with every WriteCase, each pair runs as its own test.
const OwnFile kOwnFiles[] = {
    {"LayoutFile", "cplot.dat", [](const fs::path& file) { writeAll(file, std::string(kLayoutSize, '\x01')); },
     [](const fs::path& folder) { return writeLayoutFile(newLayout(), 0, folder); },
     [](const fs::path& file) {
         CardLayout read;
         // Version 0 matches the name cplot.dat. The reader takes the folder and builds the name
         // itself, hence parent_path.
         return readLayoutFile(read, 0, file.parent_path()) && read == newLayout();
     }},
    {"Profile", "quorvel.INI", [](const fs::path& file) { writeAll(file, "[Margins]\nTop=0.10\n; kept\n"); },
     [](const fs::path& folder) { return saveSettings(folder / "quorvel.INI", newSettings(), french()); },
     [](const fs::path& file) { return readSettings(file, french()) == newSettings(); }},
};

struct WriteCase {
    const char* name;
    // Builds the set-up in `folder` around the file path `file`.
    void (*setUp)(const OwnFile& own, const fs::path& folder, const fs::path& file);
    ChildLimits limits;
    bool smallDisk = false; // a full disk: filled after the set-up
    bool saved = false;     // what the save must report
    // Checks after the save, besides the common ones.
    void (*check)(const OwnFile& own, const fs::path& folder, const fs::path& file, const std::string& oldBytes);
};
void PrintTo(const WriteCase& row, std::ostream* out) { *out << row.name; }

void expectUnchanged(const fs::path& file, const std::string& oldBytes)
{
    EXPECT_EQ(readAll(file), oldBytes) << "the old file was damaged";
}

// Fields are positional: name, set-up, child limits, small disk, expected save result, check. A
// saved value of false means the save must report failure.
const WriteCase kWriteCases[] = {
    {"LinkToDeviceNode",
     [](const OwnFile&, const fs::path& folder, const fs::path& file) {
         // A character device with the numbers of /dev/null, made here.
         ASSERT_EQ(::mknod((folder / "device").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
         // The relative target resolves against the link's own folder, that is folder/device.
         fs::create_symlink("device", file);
     },
     {},
     false,
     false,
     [](const OwnFile&, const fs::path& folder, const fs::path& file, const std::string&) {
         // The link was neither replaced nor removed, and the device node is still a device.
         EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file)));
         EXPECT_TRUE(fs::is_character_file(fs::symlink_status(folder / "device")));
     }},
    {"Fifo",
     [](const OwnFile&, const fs::path&, const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0666), 0); },
     {},
     false,
     false,
     [](const OwnFile&, const fs::path&, const fs::path& file, const std::string&) {
         // The FIFO is still a FIFO, not replaced by a regular file.
         EXPECT_TRUE(fs::is_fifo(fs::symlink_status(file)));
     }},
    {"Directory",
     [](const OwnFile&, const fs::path&, const fs::path& file) { fs::create_directory(file); },
     {},
     false,
     false,
     [](const OwnFile&, const fs::path&, const fs::path& file, const std::string&) {
         // The directory is left in place.
         EXPECT_TRUE(fs::is_directory(fs::symlink_status(file)));
     }},
    {"DanglingLink",
     [](const OwnFile&, const fs::path&, const fs::path& file) { fs::create_symlink("gone/file", file); },
     {},
     false,
     false,
     [](const OwnFile&, const fs::path& folder, const fs::path& file, const std::string&) {
         // The save did not follow the link and create the missing folder "gone".
         EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file)));
         EXPECT_FALSE(fs::exists(folder / "gone"));
     }},
    {"LinkToRegularFile",
     [](const OwnFile& own, const fs::path& folder, const fs::path& file) {
         // The real file sits in a subfolder, so the save must write through the link to a
         // different folder.
         fs::create_directory(folder / "real");
         own.writeOld(folder / "real" / own.fileName);
         fs::create_symlink(fs::path("real") / own.fileName, file);
     },
     {},
     false,
     true,
     [](const OwnFile& own, const fs::path& folder, const fs::path& file, const std::string&) {
         // A save that renamed a new file over the link would pass holdsNew but fail here.
         EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file))) << "the link was replaced by a file";
         EXPECT_TRUE(own.holdsNew(folder / "real" / own.fileName));
         // A temporary made next to the link's target must be gone as well.
         EXPECT_FALSE(leftTemporaryFile(folder / "real"));
     }},
    {"ReadOnlyFile",
     [](const OwnFile& own, const fs::path& folder, const fs::path& file) {
         // Folder and file belong to nobody, so the child could create a file and rename it over
         // the old one. The 0444 mode alone forbids opening the file for writing, and the save
         // must respect that.
         own.writeOld(file);
         ASSERT_EQ(::chown(file.c_str(), kNobodyUid, kNogroupGid), 0);
         ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
         ASSERT_EQ(::chown(folder.c_str(), kNobodyUid, kNogroupGid), 0);
     },
     {.unprivileged = true},
     false,
     false,
     [](const OwnFile&, const fs::path&, const fs::path& file, const std::string& oldBytes) {
         expectUnchanged(file, oldBytes);
         // Mode 0444 stays, which also shows the file was not replaced by a new one.
         EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0444));
     }},
    {"ReadOnlyFolder",
     [](const OwnFile& own, const fs::path& folder, const fs::path& file) {
         // Here the file is writable but the folder is not. No temporary can be made beside it,
         // yet the save must succeed, so it has to write in place.
         own.writeOld(file);
         ASSERT_EQ(::chown(file.c_str(), kNobodyUid, kNogroupGid), 0);
         ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
         ASSERT_EQ(::chown(folder.c_str(), kNobodyUid, kNogroupGid), 0);
         ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
     },
     {.unprivileged = true},
     false,
     true,
     [](const OwnFile& own, const fs::path&, const fs::path& file, const std::string&) {
         // The new content was written into the existing file.
         EXPECT_TRUE(own.holdsNew(file));
     }},
    {"MissingFileInReadOnlyFolder",
     [](const OwnFile&, const fs::path& folder, const fs::path&) {
         // With no file and a 0555 folder, nothing can be created. The save must fail.
         ASSERT_EQ(::chown(folder.c_str(), kNobodyUid, kNogroupGid), 0);
         ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
     },
     {.unprivileged = true},
     false,
     false,
     [](const OwnFile&, const fs::path&, const fs::path& file, const std::string&) {
         // symlink_status also catches a dangling link left behind.
         EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
     }},
    {"FileOfSharedGroup",
     // Owned by another user, writable through the group: a rename would
     // hand the file to the writer and lock the owner's group out.
     [](const OwnFile& own, const fs::path& folder, const fs::path& file) {
         // The file keeps owner root and group nogroup, and the 0777 folder would allow a
         // temporary and a rename.
         own.writeOld(file);
         ASSERT_EQ(::chown(file.c_str(), 0, kNogroupGid), 0);
         ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
         ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
     },
     {.unprivileged = true},
     false,
     true,
     [](const OwnFile& own, const fs::path&, const fs::path& file, const std::string&) {
         EXPECT_TRUE(own.holdsNew(file));
         struct stat st {};
         ASSERT_EQ(::stat(file.c_str(), &st), 0);
         // Owner, group and mode must all be the same after the save, which holds only when the
         // file was rewritten in place.
         EXPECT_EQ(st.st_uid, 0u);
         EXPECT_EQ(st.st_gid, kNogroupGid);
         EXPECT_EQ(st.st_mode & 07777, 0664u);
     }},
    {"ReplacedFileKeepsItsMode",
     [](const OwnFile& own, const fs::path&, const fs::path& file) {
         // 0640 differs from a usual creation mode, so a replaced file would show.
         own.writeOld(file);
         ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
     },
     {},
     false,
     true,
     [](const OwnFile& own, const fs::path&, const fs::path& file, const std::string&) {
         EXPECT_TRUE(own.holdsNew(file));
         EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0640));
     }},
    {"FileWithAnotherHardLink",
     // A rename would split the two names apart; both must see the new bytes.
     [](const OwnFile& own, const fs::path& folder, const fs::path& file) {
         // Two names for one inode. The file under test is the second link.
         own.writeOld(folder / "other");
         fs::create_hard_link(folder / "other", file);
     },
     {},
     false,
     true,
     [](const OwnFile& own, const fs::path& folder, const fs::path& file, const std::string&) {
         EXPECT_TRUE(own.holdsNew(file));
         // Still two names for one inode, so the save did not break the link.
         EXPECT_EQ(fs::hard_link_count(file), 2u);
         EXPECT_EQ(readAll(folder / "other"), readAll(file));
     }},
    {"FileSizeLimit",
     [](const OwnFile& own, const fs::path&, const fs::path& file) { own.writeOld(file); },
     {.fileSize = 16},
     false,
     false,
     [](const OwnFile&, const fs::path&, const fs::path& file, const std::string& oldBytes) {
         // The 16-byte limit is smaller than either file's new content, so the save fails. The old
         // bytes must survive it.
         expectUnchanged(file, oldBytes);
     }},
    {"FullDisk",
     [](const OwnFile& own, const fs::path&, const fs::path& file) { own.writeOld(file); },
     {},
     true,
     false,
     [](const OwnFile&, const fs::path&, const fs::path& file, const std::string& oldBytes) {
         // The disk is filled after the old file is written, so only the save lacks space.
         expectUnchanged(file, oldBytes);
     }},
};

// Fills a folder's file system until a write fails.
void fillDisk(const fs::path& folder)
{
    // Opened as a regular file, so the filler counts against the small tmpfs.
    const int fd = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    // 4 KiB writes, at most 65536 of them (256 MiB). The cap stops the loop on a file system that
    // never fills. A 64 KiB tmpfs fills after about 16 writes.
    const std::string block(4096, 'x');
    for (int i = 0; i < 1 << 16 && ::write(fd, block.data(), block.size()) > 0; ++i) {}
    // Finish with small writes, so that no partial page stays free.
    while (::write(fd, "x", 1) > 0) {}
    ::close(fd);
}

// Each parameter pairs a set-up (WriteCase) with a file (OwnFile).
class HostileSave : public ::testing::TestWithParam<std::tuple<WriteCase, OwnFile>> {};

TEST_P(HostileSave, WritesOnlyWhatOpeningForWritingWould)
{
    const WriteCase& c = std::get<0>(GetParam());
    const OwnFile& own = std::get<1>(GetParam());
    CaseFolder folder;
    // A copy, because the full-disk fallback below changes it.
    ChildLimits limits = c.limits;
    // Mounting must come before setUp, since the mount would hide files created earlier.
    if (c.smallDisk && !folder.mountSmallDisk()) {
        // No mount here: a file-size limit stands in for the full disk.
        limits.fileSize = 16;
    }
    const fs::path file = folder.work() / own.fileName;
    // setUp's ASSERTs return only from the set-up lambda, so a fatal failure is checked here
    // before going on.
    c.setUp(own, folder.work(), file);
    if (::testing::Test::HasFatalFailure())
        return;
    // The disk is filled only when the mount worked. Otherwise the 16-byte limit set above plays
    // its part.
    if (c.smallDisk && limits.fileSize == RLIM_INFINITY)
        fillDisk(folder.work());
    // Read in the parent before the save. A FIFO, directory or device is not read, because reading
    // a FIFO would block. For LinkToRegularFile the link is followed and the real file is read.
    const std::string oldBytes = fs::is_regular_file(file) ? readAll(file) : std::string();

    // The save runs in the child under the case's limits. It exits 0 on success and 1 on failure.
    const ChildOutcome outcome = inChild(limits, [&] { return own.saveNew(folder.work()) ? 0 : 1; });
    ASSERT_TRUE(outcome.exited) << "the save ended with signal " << outcome.signal;
    ASSERT_NE(outcome.code, 90) << "cannot become an unprivileged user";
    // The save's reported result must match what the case expects, success or refusal.
    EXPECT_EQ(outcome.code == 0, c.saved);
    // Checked for every case, including those where the save is expected to fail.
    EXPECT_FALSE(leftTemporaryFile(folder.work())) << "a temporary file was left behind";
    c.check(own, folder.work(), file, oldBytes);
}

// Names such as Fifo_Profile combine both rows. gtest names may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, HostileSave,
                         ::testing::Combine(::testing::ValuesIn(kWriteCases), ::testing::ValuesIn(kOwnFiles)),
                         [](const auto& row) {
                             return std::string(std::get<0>(row.param).name) + "_" + std::get<1>(row.param).name;
                         });

// ---- Reading files of the wrong kind or size --------------------------------

enum class Hostile { Fifo, LinkToDevZero, LinkToDeviceNode, Directory, HugeSparse };

// Builds the hostile file at the path the loader will open. The folder is needed only for the
// device node.
void makeHostile(Hostile kind, const fs::path& folder, const fs::path& file)
{
    switch (kind) {
    case Hostile::Fifo:
        ASSERT_EQ(::mkfifo(file.c_str(), 0666), 0);
        break;
    case Hostile::LinkToDevZero:
        // An absolute link to the system's endless zero device.
        fs::create_symlink("/dev/zero", file);
        break;
    case Hostile::LinkToDeviceNode:
        // A device node made in the case folder, so a device is tested outside /dev.
        ASSERT_EQ(::mknod((folder / "device").c_str(), S_IFCHR | 0666, makedev(1, 5)), 0); // like /dev/zero
        fs::create_symlink("device", file);
        break;
    case Hostile::Directory:
        fs::create_directory(file);
        break;
    case Hostile::HugeSparse:
        // off_t{64} << 30 is 64 GiB, held as a hole by makeSparse.
        makeSparse(file, off_t{64} << 30);
        break;
    }
}

struct ReadCase {
    const char* name;
    const char* fileName;
    Hostile kind;
    // Loads from the folder; true when the result is what the case expects.
    bool (*loadsAsExpected)(const fs::path& folder);
};
void PrintTo(const ReadCase& row, std::ostream* out) { *out << row.name; }

// Passes when the loader is left with one record and a header password of a single space, which
// this test takes as the state of a missing file.
bool publisherFileMissing(const fs::path& folder)
{
    auto table = std::make_unique<PublisherTable>();
    GroupFile groups;
    loadPublisherData(*table, groups, folder);
    return table->recordCount == 1 && table->header().dataPassword() == " ";
}

// Publisher data is loaded first because loadRemarks takes the publisher table. A count of 1 is
// taken as no remarks.
bool noRemarks(const fs::path& folder)
{
    auto table = std::make_unique<PublisherTable>();
    GroupFile groups;
    loadPublisherData(*table, groups, folder);
    RemarkTable remarks;
    loadRemarks(remarks, *table, folder);
    return remarks.remarkCount == 1;
}

// The folder is set on the struct rather than passed to the loader.
bool noExtendedRecords(const fs::path& folder)
{
    ExtendedData extended;
    extended.directory = folder;
    loadExtendedCount(extended);
    return extended.extendedRecordCount == 0;
}

// The result must equal version 0's defaults, the version the file name cplot.dat belongs to.
bool defaultLayout(const fs::path& folder)
{
    CardLayout loaded, defaults;
    loadLayout(loaded, 0, folder);
    loadLayoutDefaults(defaults, 0);
    return loaded == defaults;
}

// The result must equal a default-built AppSettings.
bool defaultSettings(const fs::path& folder) { return readSettings(folder / "quorvel.INI", french()) == AppSettings{}; }

bool noGroups(const fs::path& folder)
{
    auto table = std::make_unique<PublisherTable>();
    GroupFile groups;
    loadPublisherData(*table, groups, folder);
    return groups.groupCount() == 0;
}

// Each row names one hostile kind and the result that counts as "missing" for that file.
const ReadCase kReadCases[] = {
    {"PublisherFileFifo", kPublisherFileName, Hostile::Fifo, publisherFileMissing},
    {"PublisherFileLinkToDevZero", kPublisherFileName, Hostile::LinkToDevZero, publisherFileMissing},
    {"PublisherFileDirectory", kPublisherFileName, Hostile::Directory, publisherFileMissing},
    {"PublisherFileHugeSparse", kPublisherFileName, Hostile::HugeSparse,
     [](const fs::path& folder) {
         auto table = std::make_unique<PublisherTable>();
         GroupFile groups;
         loadPublisherData(*table, groups, folder);
         // 64 GiB of zeros must be read as records only up to the table's capacity, with nothing
         // past it.
         return table->recordCount == kRecordCapacity; // no more records than the table holds
     }},
    {"GroupFileFifo", kGroupFileName, Hostile::Fifo, noGroups},
    {"RemarksFileFifo", kRemarksFileName, Hostile::Fifo, noRemarks},
    {"RemarksFileLinkToDevZero", kRemarksFileName, Hostile::LinkToDevZero, noRemarks},
    {"RemarksFileLinkToDeviceNode", kRemarksFileName, Hostile::LinkToDeviceNode, noRemarks},
    {"RemarksFileHugeSparse", kRemarksFileName, Hostile::HugeSparse, noRemarks},
    {"ExtendedFileFifo", kExtendedFileName, Hostile::Fifo, noExtendedRecords},
    {"ExtendedFileLinkToDevZero", kExtendedFileName, Hostile::LinkToDevZero, noExtendedRecords},
    {"LayoutFileFifo", "cplot.dat", Hostile::Fifo, defaultLayout},
    {"LayoutFileLinkToDevZero", "cplot.dat", Hostile::LinkToDevZero, defaultLayout},
    {"ProfileFifo", "quorvel.INI", Hostile::Fifo, defaultSettings},
    {"ProfileLinkToDevZero", "quorvel.INI", Hostile::LinkToDevZero, defaultSettings},
    {"ProfileHugeSparse", "quorvel.INI", Hostile::HugeSparse, defaultSettings},
};

class HostileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(HostileRead, CountsAsMissingAndNeverHangs)
{
    const ReadCase& c = GetParam();
    CaseFolder folder;
    // The folder is passed as well, for the device node that LinkToDeviceNode creates beside the
    // file.
    makeHostile(c.kind, folder.work(), folder.work() / c.fileName);
    if (::testing::Test::HasFatalFailure())
        return;
    // No limits are set, so only the 20-second alarm bounds the child. A read blocking on a FIFO
    // with no writer ends as SIGALRM.
    const ChildOutcome outcome = inChild({}, [&] { return c.loadsAsExpected(folder.work()) ? 0 : 1; });
    ASSERT_TRUE(outcome.exited) << "the read ended with signal " << outcome.signal
                                << (outcome.signal == SIGALRM ? " (it hung)" : "");
    EXPECT_EQ(outcome.code, 0) << "the file was not taken as missing";
    // The loader must leave the hostile file in place.
    EXPECT_TRUE(fs::exists(fs::symlink_status(folder.work() / c.fileName))) << "the hostile file was removed";
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileRead, ::testing::ValuesIn(kReadCases),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- Profiles of odd shape ----------------------------------------------------

TEST(HostileProfile, HugeValuesAreCutToASaneLength)
{
    // 900 << 10 makes a 921600-character value. The test name takes this as within a profile's
    // size, unlike the 10 MiB file of the next test.
    CaseFolder folder;
    const fs::path ini = folder.work() / "quorvel.INI";
    // Within the size of a profile, but no setting is that long.
    writeAll(ini, "[Margins]\nTop=" + std::string(900 << 10, '7') + "\nLeft=0.33\n[Format]\nAlt Date Format=2\n");
    const AppSettings s = readSettings(ini, french());
    // The value is cut to its first 255 characters, and the keys after it are still read.
    EXPECT_EQ(s.topMargin, std::string(255, '7'));
    EXPECT_EQ(s.leftMargin, "0.33");
    EXPECT_EQ(s.dateFormat, 2);
}

TEST(HostileProfile, ProfileTooLargeToReadIsNeverSavedOver)
{
    CaseFolder folder;
    const fs::path ini = folder.work() / "quorvel.INI";
    // 10 << 20 is a 10 MiB value, too large to read. Reading gives the defaults, and saving must
    // refuse and leave the bytes as they were.
    const std::string bytes = "[Format]\nAlt Date Format=2\n[Margins]\nTop=" + std::string(10 << 20, '7') + "\n";
    writeAll(ini, bytes);
    EXPECT_EQ(readSettings(ini, french()), AppSettings{});
    EXPECT_FALSE(saveSettings(ini, newSettings(), french()));
    EXPECT_EQ(readAll(ini), bytes);
}

// CR-only, LF and CR LF profiles all read, and a save keeps the file's style.
struct LineEndCase {
    const char* name;
    const char* end;
};
void PrintTo(const LineEndCase& row, std::ostream* out) { *out << row.name; }

class ProfileLineEnds : public ::testing::TestWithParam<LineEndCase> {};

TEST_P(ProfileLineEnds, ReadAndSavedInTheFilesOwnStyle)
{
    const std::string end = GetParam().end;
    CaseFolder folder;
    const fs::path ini = folder.work() / "quorvel.INI";
    // Two sections, a comment line, and every line ended in the row's style.
    writeAll(ini, "[Format]" + end + "Alt Date Format=2" + end + "Last Name First=1" + end + "[Margins]" + end
                      + "Top=0.10" + end + "Left=0.30" + end + "; mine" + end);
    AppSettings s = readSettings(ini, french());
    EXPECT_EQ(s.dateFormat, 2);
    EXPECT_EQ(s.lastNameFirst, 1);
    EXPECT_EQ(s.topMargin, "0.10");
    EXPECT_EQ(s.leftMargin, "0.30");

    // One value is changed, so the save has to rewrite an existing key.
    s.topMargin = "0.50";
    ASSERT_TRUE(saveSettings(ini, s, french()));
    const std::string saved = readAll(ini);
    EXPECT_EQ(readSettings(ini, french()), s);
    // One set of values, every line ended the same way.
    EXPECT_EQ(saved.find("Top="), saved.rfind("Top="));
    // Removes every copy of the file's own line end. Any CR or LF still left came from another
    // style. For example, a lone LF in a CrLf file would remain.
    std::string stripped = saved;
    for (std::size_t at; (at = stripped.find(end)) != std::string::npos;)
        stripped.erase(at, end.size());
    EXPECT_EQ(stripped.find_first_of("\r\n"), std::string::npos) << "mixed line ends: " << saved;
    // The user's comment line survives with the file's own line end.
    EXPECT_NE(saved.find("; mine" + end), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Styles, ProfileLineEnds,
                         ::testing::Values(LineEndCase{"Lf", "\n"}, LineEndCase{"CrLf", "\r\n"},
                                           LineEndCase{"CrOnly", "\r"}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace quorvel
