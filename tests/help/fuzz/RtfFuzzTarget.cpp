// libFuzzer entry for the rich-text reader.
#include "RtfReader.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Fonts in a QTextDocument need a GUI application; the fuzzer keeps one for its whole run.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QTextDocument document;
    kestrova::ui::help::ReadRichText(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), document);
    return 0;
}
