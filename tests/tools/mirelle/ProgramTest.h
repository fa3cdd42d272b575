#pragma once

#include "platform/store/Database.h"
#include "tests/support/StoreOccupants.h"
#include "tests/tools/mirelle/ProgramPath.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// What the program's tests (Program*Tests.cpp) share: the fixture that runs the program the build
// made, and the helpers that read what it printed and what it kept.
namespace mirelle_testing {

namespace fs = std::filesystem;

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
    // The program's peak resident size, in kB.
    long peakKb = 0;
};

inline std::string shellQuoted(std::string const& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

inline std::string readFile(fs::path const& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Where the app keeps what a person does, under the home: the app state (the signed-in user),
// the settings, the cookies, the entity store (deals and favourites) and the start and usage
// records.
inline constexpr char const* keptFiles[] = {
    "Documents/data/dostra/velmoiphone.dat",
    "Library/Preferences/defaults.json",
    "Library/Cookies/Cookies.json",
    "Documents/CoreData.sqlite",
    "Library/Caches/dostra/kd.sqlite",
};
// The cookie file holds only lasting cookies; the sign-in's last the session, so the road
// leaves that path free.
inline constexpr char const* cookieFile = keptFiles[2];

// How many times `part` stands in `text`.
inline std::size_t occurrences(std::string const& text, std::string const& part)
{
    std::size_t found = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

inline int rowsOf(fs::path const& database, std::string const& table)
{
    auto rows = store::Database::open(database.string())->query("SELECT count(*) AS n FROM " + table);
    return rows.next() ? rows.columnInt("n") : -1;
}

// What was set aside beside `path` ("<name>.unreadable-<time>").
inline std::vector<fs::path> setAsideBeside(fs::path const& path)
{
    std::vector<fs::path> aside;
    for (auto const& entry : fs::directory_iterator(path.parent_path())) {
        if (entry.path().filename().string().starts_with(path.filename().string() + ".unreadable-"))
            aside.push_back(entry.path());
    }
    return aside;
}

// Runs the program with its input from /dev/null (no terminal), or piped from m_input, a minute
// at most.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto pattern = (fs::temp_directory_path() / "mirelle-program-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    ProgramRun run(std::vector<std::string> const& arguments, std::string const& hostsFile = {})
    {
        std::string command = "cd " + shellQuoted(m_folder.string()) + " && ";
        // Through env, which takes the quoted settings after it as settings, not as a command.
        command += hostsFile.empty() ? "env -u MIRELLE_HOSTS " : "env MIRELLE_HOSTS=" + shellQuoted(hostsFile) + " ";
        for (auto const& setting : m_environment)
            command += shellQuoted(setting) + " ";
        if (!m_input.empty())
            command += "cat " + shellQuoted(m_input.string()) + " | ";
        command += "timeout 60 " + shellQuoted(mirelle_testing::programPath()) + " --home " + shellQuoted((m_folder / "home").string());
        for (auto const& argument : arguments)
            command += " " + shellQuoted(argument);
        command += std::string(m_input.empty() ? " < /dev/null" : "") + " > out.txt 2> err.txt";
        ProgramRun result;
        // The shell's usage once waited for holds the largest peak among the processes it waited
        // for: timeout's, which waited for the program.
        int raw = -1;
        rusage usage {};
        if (pid_t shell = fork(); shell == 0) {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        } else if (shell > 0) {
            wait4(shell, &raw, 0, &usage);
        }
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.peakKb = usage.ru_maxrss;
        result.out = readFile(m_folder / "out.txt");
        result.err = readFile(m_folder / "err.txt");
        return result;
    }

    // The example script `name` of the program's examples.
    static fs::path examplePath(std::string const& name) { return fs::path(MIRELLE_SOURCE_DIR) / "tools/mirelle/examples" / name; }

    // Runs the example script `name` of the program's examples after the other arguments.
    ProgramRun runExample(std::string const& name, std::vector<std::string> arguments, std::string const& hostsFile = {})
    {
        arguments.push_back("--script");
        arguments.push_back(examplePath(name).string());
        return run(arguments, hostsFile);
    }

    // Each screen the program printed: from a "> screen" command up to the next command.
    static std::vector<std::string> screensOf(std::string const& out)
    {
        std::vector<std::string> screens;
        for (std::size_t at = out.find("> screen\n"); at != std::string::npos; at = out.find("> screen\n", at + 1)) {
            auto end = out.find("\n> ", at + 1);
            screens.push_back(out.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at));
        }
        return screens;
    }

    fs::path write(std::string const& name, std::string const& text)
    {
        std::ofstream(m_folder / name, std::ios::binary) << text;
        return m_folder / name;
    }

    // The road over a home whose kept files were prepared before the first start: a sign-in, a
    // favourite made offline, and a restart, still signed in, whose sign-out sends it. Memory
    // stays as in any run, and after each run each kept path holds a working file with what the
    // person did. Returns both runs' output.
    std::string walkTheRoad()
    {
        auto const home = m_folder / "home";
        auto first = runExample("favourite-offline.txt", { "--verbose", "--seed", "1" });
        EXPECT_EQ(first.status, 0) << first.out << first.err;
        EXPECT_NE(first.out.find("button [h5_favorite_sel@2x.png 28x28] (selected)"), std::string::npos) << first.out;
        EXPECT_NE(readFile(home / keptFiles[0]).find("13800138000"), std::string::npos) << "the signed-in user";
        // The restart finds the user still signed in (its script waits for the number in the
        // personal centre), then signs out.
        auto restarted = runExample("favourite-restart.txt", { "--verbose", "--seed", "1" });
        EXPECT_EQ(restarted.status, 0) << restarted.out << restarted.err;
        EXPECT_NE(restarted.err.find("POST /cn/favorites -> 201"), std::string::npos) << restarted.err;
        // A run of the road holds about 60 MB.
        EXPECT_LT(std::max(first.peakKb, restarted.peakKb), 256 * 1024);

        for (auto const* file : keptFiles) {
            auto const status = fs::symlink_status(home / file);
            EXPECT_TRUE(fs::is_regular_file(status) || (file == cookieFile && !fs::exists(status))) << file;
        }
        EXPECT_GE(rowsOf(home / keptFiles[3], "VelmoDealFavorite"), 1) << "the favourite";
        EXPECT_GE(rowsOf(home / keptFiles[4], "start_log"), 1) << "the start records";
        return first.out + first.err + restarted.out + restarted.err;
    }

    // Something other than a file at each kept path before the first start: each is set aside
    // beside its path unread and unfollowed, the log says so, and the road keeps its data.
    void walkTheRoadOver(testing_support::Occupant occupant)
    {
        auto const home = m_folder / "home";
        for (auto const* file : keptFiles) {
            fs::create_directories((home / file).parent_path());
            testing_support::place(occupant, home / file);
        }
        auto const said = walkTheRoad();
        for (auto const* file : keptFiles) {
            SCOPED_TRACE(file);
            auto const aside = setAsideBeside(home / file);
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_TRUE(testing_support::holds(aside[0], occupant));
            EXPECT_NE(said.find((home / file).string() + " "), std::string::npos) << "the log names it\n"
                                                                                  << said;
        }
    }

    fs::path m_folder;
    // NAME=VALUE settings the program runs with.
    std::vector<std::string> m_environment;
    // A file piped to the program's input (none: /dev/null).
    fs::path m_input;
};

} // namespace mirelle_testing
