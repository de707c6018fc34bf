// What the display tests share: a temporary folder that the display's temporary files go to,
// and a stand-in for the programs the display runs, which records each command line and what
// the file it names held at that moment.
#pragma once

#include "images/ImageDisplay.h"

#include "support/EnvironmentVariable.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The system's temporary folder, for as long as it lives, is a fresh folder of its own.
class DisplayTemporaryFolder {
public:
    DisplayTemporaryFolder()
        : tmpdir_("TMPDIR", folder_.path()), tmp_("TMP", folder_.path()), temp_("TEMP", folder_.path())
    {
    }
    std::string path() const { return folder_.path(); }
    // The names of the files in it, sorted.
    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(*TextToPath(folder_.path()), ec))
            result.push_back(PathToDisplayText(entry.path().filename()));
        std::sort(result.begin(), result.end());
        return result;
    }
    std::string read(const std::string& name) const { return folder_.read(name); }

private:
    TempFolder folder_;
    EnvironmentVariable tmpdir_, tmp_, temp_;
};

struct RecordedRun {
    std::vector<std::string> commandLine;
    bool fileExisted = false;  // the file named by the last argument
    std::string fileBytes;     // what it held then
};

// Puts itself in place of the program runner while it lives.
class RecordingRunner {
public:
    RecordingRunner()
        : previous_(ReplaceProgramRunner([this](const std::vector<std::string>& commandLine) {
              RecordedRun run;
              run.commandLine = commandLine;
              if (!commandLine.empty()) {
                  std::error_code ec;
                  const auto path = TextToPath(commandLine.back());
                  run.fileExisted = path && std::filesystem::is_regular_file(*path, ec);
                  if (run.fileExisted) {
                      std::ifstream in(*path, std::ios::binary);
                      run.fileBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
                  }
              }
              runs.push_back(std::move(run));
          }))
    {
    }
    ~RecordingRunner() { ReplaceProgramRunner(std::move(previous_)); }
    RecordingRunner(const RecordingRunner&) = delete;
    RecordingRunner& operator=(const RecordingRunner&) = delete;

    std::vector<RecordedRun> runs;

private:
    ProgramRunner previous_;
};

inline ByteArray AsBytes(const std::string& text)
{
    return ByteArray(text.begin(), text.end());
}

// The bare file name of a path in the temporary folder.
inline std::string FileNameOf(const std::string& path)
{
    const auto native = TextToPath(path);
    return native ? PathToDisplayText(native->filename()) : path;
}
