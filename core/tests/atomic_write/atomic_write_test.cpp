#include "core/src/atomic_write/atomic_write.hpp"

#include "core/tests/engine/log_capture.hpp"
#include "tests/support/temp_folder.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core::atomic_write {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_plain(const fs::path& path, std::string_view content) {
    std::ofstream(path, std::ios::binary) << content;
}

mode_t mode_of(const fs::path& path) {
    struct stat st{};
    EXPECT_EQ(stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
}

// Names in `folder` that look like our temporary files.
std::vector<std::string> temp_files_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".~quorvane-")) {
            names.push_back(name);
        }
    }
    return names;
}

void age_file(const fs::path& path, long seconds) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const timespec times[2] = {{now.tv_sec - seconds, 0}, {now.tv_sec - seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class AtomicWrite : public ::testing::Test {
protected:
    void SetUp() override { old_umask_ = umask(022); }
    void TearDown() override { umask(old_umask_); }
    quorvane::testing::TempFolder folder_{"aw"};
    const fs::path& dir_ = folder_.path();
    mode_t old_umask_ = 022;
};

TEST_F(AtomicWrite, CreatesMissingTargetWithCreationMode) {
    const fs::path target = dir_ / "neuf.pdf";
    const auto data = bytes("%PDF-1.7 contenu");
    auto replaced = replace_file_atomically(target, data);
    ASSERT_TRUE(replaced) << error::to_string(replaced.error());
    EXPECT_EQ(*replaced, target);
    EXPECT_EQ(read_file(target), "%PDF-1.7 contenu");
    EXPECT_EQ(mode_of(target), 0644U); // 0666 less the umask 022
    EXPECT_TRUE(temp_files_in(dir_).empty());
}

TEST_F(AtomicWrite, KeepsTheOldMode) {
    const struct {
        std::string_view name;
        mode_t mode;
    } cases[] = {
        {"group_read", 0640},
        {"set_group_id", 02640},
        {"read_only", 0444},
        {"owner_write_only", 0200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = dir_ / std::string(c.name);
        write_plain(target, "ancien");
        ASSERT_EQ(chmod(target.c_str(), c.mode), 0);
        auto replaced = replace_file_atomically(target, bytes("nouveau"));
        ASSERT_TRUE(replaced) << error::to_string(replaced.error());
        EXPECT_EQ(read_file(target), "nouveau");
        EXPECT_EQ(mode_of(target), c.mode);
    }
}

TEST_F(AtomicWrite, EmptyDataGivesEmptyFile) {
    const fs::path target = dir_ / "vide";
    write_plain(target, "quelque chose");
    ASSERT_TRUE(write_file_atomically(target, {}));
    EXPECT_EQ(fs::file_size(target), 0U);
}

TEST_F(AtomicWrite, FollowsRelativeLinkIntoSubfolder) {
    fs::create_directory(dir_ / "sous");
    write_plain(dir_ / "sous" / "vrai.pdf", "ancien");
    fs::create_symlink("sous/vrai.pdf", dir_ / "lien.pdf");
    auto replaced = replace_file_atomically(dir_ / "lien.pdf", bytes("nouveau"));
    ASSERT_TRUE(replaced) << error::to_string(replaced.error());
    EXPECT_EQ(*replaced, dir_ / "sous" / "vrai.pdf");
    EXPECT_TRUE(fs::is_symlink(dir_ / "lien.pdf"));
    EXPECT_EQ(read_file(dir_ / "sous" / "vrai.pdf"), "nouveau");
}

TEST_F(AtomicWrite, DanglingLinkCreatesTheNamedFile) {
    fs::create_symlink(dir_ / "cible.pdf", dir_ / "lien.pdf");
    auto replaced = replace_file_atomically(dir_ / "lien.pdf", bytes("x"));
    ASSERT_TRUE(replaced) << error::to_string(replaced.error());
    EXPECT_EQ(*replaced, dir_ / "cible.pdf");
    EXPECT_EQ(read_file(dir_ / "cible.pdf"), "x");
    EXPECT_TRUE(fs::is_symlink(dir_ / "lien.pdf"));
}

// link0 -> link1 -> ... -> link{n-1} -> fichier
void make_chain(const fs::path& dir, int links) {
    write_plain(dir / "fichier", "ancien");
    for (int i = 0; i < links; ++i) {
        const std::string next = i + 1 == links ? "fichier" : "link" + std::to_string(i + 1);
        fs::create_symlink(next, dir / ("link" + std::to_string(i)));
    }
}

TEST_F(AtomicWrite, LinkChainsAreCapped) {
    const struct {
        std::string_view name;
        int links;
        bool followed;
    } cases[] = {{"chain_39", 39, true}, {"chain_40", 40, false}, {"chain_41", 41, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path sub = dir_ / std::string(c.name);
        fs::create_directory(sub);
        make_chain(sub, c.links);
        auto replaced = replace_file_atomically(sub / "link0", bytes("nouveau"));
        if (c.followed) {
            ASSERT_TRUE(replaced) << error::to_string(replaced.error());
            EXPECT_EQ(*replaced, sub / "fichier");
            EXPECT_EQ(read_file(sub / "fichier"), "nouveau");
        } else {
            ASSERT_FALSE(replaced);
            EXPECT_EQ(
                error::to_string(replaced.error()),
                "impossible d'accéder à « " + (sub / "link0").string() +
                    " » : trop de liens symboliques imbriqués");
            EXPECT_EQ(read_file(sub / "fichier"), "ancien");
        }
    }
}

TEST_F(AtomicWrite, LinkLoopIsRefused) {
    fs::create_symlink("b", dir_ / "a");
    fs::create_symlink("a", dir_ / "b");
    auto resolved = resolve_write_target_path(dir_ / "a");
    ASSERT_FALSE(resolved);
    EXPECT_EQ(error::os_error_text(resolved.error()), "trop de liens symboliques imbriqués");
    EXPECT_EQ(resolved.error().code, std::make_error_code(std::errc::invalid_argument));
}

TEST_F(AtomicWrite, BareNameUsesTheCurrentFolder) {
    const fs::path old_cwd = fs::current_path();
    fs::current_path(dir_);
    auto replaced = replace_file_atomically("nu.txt", bytes("ici"));
    fs::current_path(old_cwd);
    ASSERT_TRUE(replaced) << error::to_string(replaced.error());
    EXPECT_EQ(*replaced, fs::path("nu.txt"));
    EXPECT_EQ(read_file(dir_ / "nu.txt"), "ici");
}

TEST(AtomicWriteNames, NamePartKeepsSixtyFourCharacters) {
    const std::string hundred(100, 'a');
    std::string accented; // 70 two-byte characters
    for (int i = 0; i < 70; ++i) {
        accented += "é";
    }
    std::string expected_accented;
    for (int i = 0; i < 64; ++i) {
        expected_accented += "é";
    }
    const struct {
        std::string_view name;
        std::string path;
        std::string part;
    } cases[] = {
        {"plain", "/x/rapport.pdf", "rapport.pdf"},
        {"hundred_ascii", "/x/" + hundred, std::string(64, 'a')},
        {"multibyte", "/x/" + accented, expected_accented},
        {"invalid_utf8",
         std::string("/x/a\xFF"
                     "b"),
         "a\xEF\xBF\xBD"
         "b"},
        {"root", "/", ""},
        {"dot_dot", "/x/..", ""},
        {"trailing_slash", "/x/nom/", "nom"},
        {"trailing_dot", "/x/nom/.", "nom"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(temp_name_part(c.path), c.part);
    }
}

TEST_F(AtomicWrite, TemporaryNameHasPidCounterAndName) {
    auto temp = create_atomic_temp_file(dir_, dir_ / "rapport.pdf");
    ASSERT_TRUE(temp);
    const std::string name = temp->path().filename().string();
    const std::string prefix = ".~quorvane-" + std::to_string(getpid()) + "-";
    ASSERT_TRUE(name.starts_with(prefix)) << name;
    ASSERT_TRUE(name.ends_with("-rapport.pdf.tmp")) << name;
    const std::string counter = name.substr(prefix.size(), name.size() - prefix.size() - 16);
    EXPECT_FALSE(counter.empty());
    EXPECT_EQ(counter.find_first_not_of("0123456789"), std::string::npos) << counter;
    EXPECT_EQ(fs::file_size(temp->path()), 0U);
}

TEST_F(AtomicWrite, ExistingTemporaryNameMovesToNextCounter) {
    // Learn the counter, then occupy the name the next attempt will use.
    auto probe = create_atomic_temp_file(dir_, dir_ / "doc.pdf");
    ASSERT_TRUE(probe);
    const std::string probe_name = probe->path().filename().string();
    const std::string prefix = ".~quorvane-" + std::to_string(getpid()) + "-";
    const std::uint64_t counter = std::stoull(
        probe_name.substr(prefix.size(), probe_name.find('-', prefix.size()) - prefix.size()));
    fs::remove(probe->path());
    const fs::path occupied = dir_ / (prefix + std::to_string(counter + 1) + "-doc.pdf.tmp");
    write_plain(occupied, "occupé");
    auto next = create_atomic_temp_file(dir_, dir_ / "doc.pdf");
    ASSERT_TRUE(next);
    EXPECT_EQ(
        next->path().filename().string(), prefix + std::to_string(counter + 2) + "-doc.pdf.tmp");
    EXPECT_EQ(read_file(occupied), "occupé");
}

TEST_F(AtomicWrite, SweepsOnlyStaleUnlockedTemporaryFiles) {
    testing::LogCapture log("quorvane_core::atomic_write");
    const struct {
        std::string_view name;
        std::string file;
        long age;
        bool locked;
        bool deleted;
    } cases[] = {
        {"stale", ".~quorvane-99-0-vieux.pdf.tmp", 61, false, true},
        {"minimal_name", ".~quorvane-.tmp", 61, false, true},
        {"fresh", ".~quorvane-99-1-recent.pdf.tmp", 30, false, false},
        {"locked", ".~quorvane-99-2-verrou.pdf.tmp", 600, true, false},
        {"wrong_suffix", ".~quorvane-99-3-autre.pdf", 600, false, false},
        {"invalid_utf8", ".~quorvane-\xFF.tmp", 600, false, false},
        {"future", ".~quorvane-99-4-futur.tmp", -3600, false, false},
        {"other_file", "rapport.pdf", 600, false, false},
    };
    std::vector<int> lock_fds;
    for (const auto& c : cases) {
        write_plain(dir_ / c.file, "x");
        age_file(dir_ / c.file, c.age);
        if (c.locked) {
            const int fd = open((dir_ / c.file).c_str(), O_RDWR);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0); // another writer still owns it
            lock_fds.push_back(fd);
        }
    }
    ASSERT_TRUE(replace_file_atomically(dir_ / "cible.pdf", bytes("y")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fs::exists(dir_ / c.file), !c.deleted);
        const std::string line = "info temporaire orphelin effacé : " + (dir_ / c.file).string();
        EXPECT_EQ(log.contains(line), c.deleted);
    }
    for (const int fd : lock_fds) {
        close(fd);
    }
}

// Failure injection: the step named by `fail_step` fails with EIO.
enum class Step { None, Create, Write, WriteZero, Fchmod, Fsync, Rename };
Step fail_step = Step::None;
int opens = 0;
std::string last_opened;

int test_open(const char* path, int flags, mode_t mode) {
    ++opens;
    last_opened = path;
    if (fail_step == Step::Create) {
        errno = EACCES;
        return -1;
    }
    return system_file_system().open(path, flags, mode);
}
ssize_t test_write(int fd, const void* data, size_t size) {
    if (fail_step == Step::Write) {
        // Half of the data reaches the file, then the disk is full.
        static bool wrote_half = false;
        if (!wrote_half && size > 1) {
            wrote_half = true;
            return system_file_system().write(fd, data, size / 2);
        }
        wrote_half = false;
        errno = ENOSPC;
        return -1;
    }
    if (fail_step == Step::WriteZero) {
        return 0;
    }
    return system_file_system().write(fd, data, size);
}
int test_fchmod(int fd, mode_t mode) {
    if (fail_step == Step::Fchmod) {
        errno = EPERM;
        return -1;
    }
    return system_file_system().fchmod(fd, mode);
}
int test_fsync(int fd) {
    if (fail_step == Step::Fsync) {
        errno = EIO;
        return -1;
    }
    return system_file_system().fsync(fd);
}
int test_rename(const char* from, const char* to) {
    if (fail_step == Step::Rename) {
        errno = EXDEV;
        return -1;
    }
    return system_file_system().rename(from, to);
}

FileSystemOps failing_ops() {
    FileSystemOps ops = system_file_system();
    ops.open = test_open;
    ops.write = test_write;
    ops.fchmod = test_fchmod;
    ops.fsync = test_fsync;
    ops.rename = test_rename;
    return ops;
}

TEST_F(AtomicWrite, FailureAtEachStepKeepsTheOriginal) {
    const struct {
        std::string_view name;
        Step step;
        std::string_view error_text;
    } cases[] = {
        {"create", Step::Create, "Permission denied"},
        {"write", Step::Write, "No space left on device"},
        {"write_zero", Step::WriteZero, "failed to write whole buffer"},
        {"fchmod", Step::Fchmod, "Operation not permitted"},
        {"fsync", Step::Fsync, "Input/output error"},
        {"rename", Step::Rename, "Invalid cross-device link"},
    };
    const FileSystemOps ops = failing_ops();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = dir_ / "garde.pdf";
        write_plain(target, "original");
        ASSERT_EQ(chmod(target.c_str(), 0640), 0);
        fail_step = c.step;
        auto replaced = replace_file_atomically(target, bytes("nouveau contenu"), ops);
        fail_step = Step::None;
        ASSERT_FALSE(replaced);
        EXPECT_EQ(
            error::to_string(replaced.error()),
            "impossible d'accéder à « " + target.string() + " » : " + std::string(c.error_text));
        EXPECT_EQ(read_file(target), "original");
        EXPECT_EQ(mode_of(target), 0640U);
        EXPECT_TRUE(temp_files_in(dir_).empty());
    }
}

TEST_F(AtomicWrite, FolderWithoutWritePermissionFails) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind the superuser";
    }
    const fs::path target = dir_ / "doc.pdf";
    write_plain(target, "original");
    ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
    auto replaced = replace_file_atomically(target, bytes("nouveau"));
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    ASSERT_FALSE(replaced);
    EXPECT_EQ(
        error::to_string(replaced.error()),
        "impossible d'accéder à « " + target.string() + " » : Permission denied");
    EXPECT_EQ(read_file(target), "original");
    EXPECT_TRUE(temp_files_in(dir_).empty());
}

TEST_F(AtomicWrite, MissingFolderNamesTheGivenPath) {
    const fs::path target = dir_ / "absent" / "doc.pdf";
    auto replaced = replace_file_atomically(target, bytes("x"));
    ASSERT_FALSE(replaced);
    const auto* access = replaced.error().get_if<error::FileAccess>();
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->path, target.string());
    EXPECT_EQ(access->error.code, std::make_error_code(std::errc::no_such_file_or_directory));
}

TEST_F(AtomicWrite, PathWithNulIsRefused) {
    const std::string raw = (dir_ / "a").string() + std::string(1, '\0') + "b";
    auto replaced = replace_file_atomically(fs::path(raw), bytes("x"));
    ASSERT_FALSE(replaced);
    const auto* access = replaced.error().get_if<error::FileAccess>();
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(error::os_error_text(access->error), "file name contained an unexpected NUL byte");
    EXPECT_EQ(access->error.code, std::make_error_code(std::errc::invalid_argument));
    EXPECT_FALSE(fs::exists(dir_ / "a"));
}

// The process is killed at a step before the rename: the target keeps its
// old content, and the temporary file left behind is swept by a later write
// once it is old enough.
ssize_t dying_write(int fd, const void* data, size_t size) {
    (void)system_file_system().write(fd, data, size / 2);
    _exit(0);
}
int dying_fsync(int) {
    _exit(0);
}
int dying_rename(const char*, const char*) {
    _exit(0);
}

TEST_F(AtomicWrite, DeathBeforeRenameLeavesTheOriginal) {
    const struct {
        std::string_view name;
        FileSystemOps ops;
    } cases[] = {
        {"in_write",
         [] {
             auto o = system_file_system();
             o.write = dying_write;
             return o;
         }()},
        {"in_fsync",
         [] {
             auto o = system_file_system();
             o.fsync = dying_fsync;
             return o;
         }()},
        {"at_rename",
         [] {
             auto o = system_file_system();
             o.rename = dying_rename;
             return o;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = dir_ / "survie.pdf";
        write_plain(target, "original intact");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            (void)replace_file_atomically(target, bytes("nouvelle version complète"), c.ops);
            _exit(7); // the injected step should have ended the process first
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(read_file(target), "original intact");
        const auto left = temp_files_in(dir_);
        ASSERT_EQ(left.size(), 1U);
        age_file(dir_ / left.front(), 61);
        ASSERT_TRUE(replace_file_atomically(target, bytes("écrit ensuite")));
        EXPECT_EQ(read_file(target), "écrit ensuite");
        EXPECT_TRUE(temp_files_in(dir_).empty());
    }
}

TEST_F(AtomicWrite, TemporaryFileGoesBesideTheResolvedTarget) {
    fs::create_directory(dir_ / "reel");
    fs::create_symlink("reel/f.pdf", dir_ / "l.pdf");
    FileSystemOps ops = failing_ops();
    fail_step = Step::None;
    ASSERT_TRUE(replace_file_atomically(dir_ / "l.pdf", bytes("x"), ops));
    EXPECT_EQ(fs::path(last_opened).parent_path(), dir_ / "reel");
}

TEST_F(AtomicWrite, ReadOnlyRefusalForSaves) {
    const struct {
        std::string_view name;
        mode_t mode;
        bool refused;
    } cases[] = {
        {"read_only", 0444, true}, {"owner_write", 0200, false}, {"group_write", 0464, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = dir_ / std::string(c.name);
        write_plain(target, "x");
        ASSERT_EQ(chmod(target.c_str(), c.mode), 0);
        auto checked = refuse_read_only_target(target);
        EXPECT_EQ(!checked, c.refused);
        if (!checked) {
            EXPECT_EQ(checked.error().origin, error::OsError::Origin::ReadOnlyFile);
            EXPECT_EQ(error::os_error_text(checked.error()), "le fichier est en lecture seule");
            EXPECT_EQ(checked.error().code, std::make_error_code(std::errc::permission_denied));
        }
    }
    EXPECT_TRUE(refuse_read_only_target(dir_ / "absent"));
}

} // namespace
} // namespace quorvane::core::atomic_write
