#include <cstdio>
#include <cstring>

// The simulated phone. Until the app shell is in place it only says what it is.
int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--version")) {
            std::printf("mirelle %s\n", MIRELLE_VERSION);
            return 0;
        }
    }
    std::printf("mirelle %s\n", MIRELLE_VERSION);
    std::printf("A headless phone running the Mirelle app. The app shell is not in place yet:\n"
                "once it is, this console drives it (shake, tap, type, back, open a URL, push)\n"
                "against the stand-in servers and prints each screen as a tree of views.\n");
    return 0;
}
