// Test helper: rewrites a big list in FILE over and over, cycling through a few versions,
// until it is killed. Prints "ready" once the first version is on disk. The versions are
// made in advance so that nearly all the time goes into writing the file.
//   list_rewriter FILE LINES
#include "files/line_list.h"
#include "rewriter_lines.h"

#include <array>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    const int count = std::atoi(argv[2]);
    const std::array<QStringList, 3> versions = {rewriterLines(1, count), rewriterLines(2, count),
                                                 rewriterLines(3, count)};
    rovan::LineList list(QString::fromLocal8Bit(argv[1]));
    for (std::size_t n = 0;; ++n) {
        if (!list.setLines(versions[n % versions.size()]).ok)
            return 1;
        if (n == 0) {
            std::puts("ready");
            std::fflush(stdout);
        }
    }
}
