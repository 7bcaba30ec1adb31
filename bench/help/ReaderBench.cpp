// How long the help reader takes, and how much memory it holds, per document. The large inputs are
// as big as the help viewer accepts (4 MiB) and built to find any cost that grows faster than the
// input: one long paragraph of format changes, a paragraph per few bytes, one endless list.
#include "RtfReader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QByteArray Repeated(const QByteArray& unit, qsizetype size)
{
    QByteArray bytes = "{\\rtf1 ";
    while (bytes.size() + unit.size() < size)
        bytes += unit;
    return bytes + "}";
}

long PeakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void Measure(const char* name, const QByteArray& bytes)
{
    const int rounds = bytes.size() < 100'000 ? 200 : 3;
    std::vector<double> ms;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        QTextDocument document;
        kestrova::ui::help::ReadRichText(bytes, document);
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-28s %9lld bytes  median %8.2f ms  worst %8.2f ms  peak RSS so far %ld KiB\n", name,
                static_cast<long long>(bytes.size()), ms[ms.size() / 2], ms.back(), PeakRssKb());
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(KESTROVA_HELP_SOURCE_DIR));
    for (const char* name : {"q1.hlp", "q2.hlp", "q3.hlp", "Descrip.hlp"}) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            Measure(name, file.readAll());
    }
    constexpr qsizetype kLimit = 4 * 1024 * 1024;
    Measure("4 MiB of format changes", Repeated("word {\\b bold} ", kLimit));
    Measure("4 MiB of paragraphs", Repeated("\\par ", kLimit));
    Measure("4 MiB of one bullet list", Repeated("{\\pntext \\'b7\\tab}y\\par ", kLimit));
    Measure("4 MiB of nested groups", Repeated("{", kLimit));
    return 0;
}
