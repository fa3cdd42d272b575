/*
 * Reads the list line by line, checks each line, makes the named picture or sound through the
 * placeholders functions and writes its bytes into FOLDER under that name. The first bad line is
 * reported with its number and ends the run with status 1, so files from earlier lines stay
 * written; a wrong argument count gives status 2.
 */
#include "tools/placeholders/Placeholder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// mirelle-placeholders LIST FOLDER: writes the placeholder pictures and sounds LIST names into
// FOLDER. Each line of LIST: "name.png WIDTHxHEIGHT" (or "name.jpg"), or "name.wav SECONDS"; a
// PNG's line may end in "see-through" (a hint drawn over a dimmed screen); "#" starts a comment.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mirelle-placeholders LIST FOLDER\n");
        return 2;
    }
    std::ifstream list(argv[1]);
    if (!list) {
        std::fprintf(stderr, "mirelle-placeholders: can't read %s\n", argv[1]);
        return 1;
    }
    std::filesystem::path folder(argv[2]);
    std::string line;
    int number = 0;
    int written = 0;
    while (std::getline(list, line)) {
        ++number;
        // Everything from the first "#" on is dropped, so a blank line or one that is only a
        // comment yields no name and is skipped.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string name, size;
        if (!(words >> name))
            continue;
        std::string look;
        // Absent words leave size and look empty; any third word other than "see-through", or
        // "see-through" after a ".jpg" or ".wav" name, stops the run.
        words >> size >> look;
        bool const seeThrough = look == "see-through";
        if (!look.empty() && !(seeThrough && name.ends_with(".png"))) {
            std::fprintf(stderr, "mirelle-placeholders: line %d: only a PNG can be \"see-through\"\n", number);
            return 1;
        }
        std::vector<std::uint8_t> bytes;
        int width = 0, height = 0;
        char cross = 0;
        std::istringstream dimensions(size);
        // A size such as "320x240" is read as 320, 'x', 240, and each side must be 1..4096, so
        // "320*240" or "12x0" falls to the error below.
        if (name.ends_with(".wav")) {
            double seconds = 0;
            // The length must read as a number above 0 and at most 30, e.g. "chime.wav 0.4" gives
            // a 0.4-second tone.
            if (!(std::istringstream(size) >> seconds) || seconds <= 0 || seconds > 30) {
                std::fprintf(stderr, "mirelle-placeholders: line %d: a sound wants its length in seconds\n", number);
                return 1;
            }
            bytes = placeholders::soundWav(name, seconds);
        } else if ((name.ends_with(".png") || name.ends_with(".jpg")) && (dimensions >> width >> cross >> height) && cross == 'x' && width > 0
            && height > 0 && width <= 4096 && height <= 4096) {
            // A JPEG has no see-through form, so seeThrough only reaches the PNG call.
            bytes = name.ends_with(".jpg") ? placeholders::pictureJpeg(name, width, height) : placeholders::picturePng(name, width, height, seeThrough);
        } else {
            std::fprintf(stderr, "mirelle-placeholders: line %d: want \"name.png WxH\", \"name.jpg WxH\" or \"name.wav SECONDS\"\n", number);
            return 1;
        }
        // The name is checked only after its bytes are made; one holding ".." or "/" ends the run
        // before anything is written for it.
        if (name.find("..") != std::string::npos || name.find('/') != std::string::npos) {
            std::fprintf(stderr, "mirelle-placeholders: line %d: a plain file name please\n", number);
            return 1;
        }
        // The file is opened fresh inside FOLDER, replacing any file of the same name there.
        std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ++written;
    }
    std::printf("%d placeholders written to %s\n", written, folder.c_str());
    return 0;
}
