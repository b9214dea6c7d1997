// The design-file reader on arbitrary file contents: a text is either refused with a
// DesignFileError that names the file, or read; a design that was read is written and read
// again to the same text.
#include "DesignDocument.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace tarvex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    DesignDocument doc;
    try {
        doc = ParseDesignDocument(text, "fuzz.tarvex");
    } catch (const DesignFileError& e) {
        if (std::string_view(e.what()).substr(0, 13) != "fuzz.tarvex: ")
            std::abort();
        return 0;
    }
    const std::string written = DesignDocumentText(doc);
    DesignDocument back;
    try {
        back = ParseDesignDocument(written, "again.tarvex");
    } catch (const DesignFileError&) {
        std::abort();
    }
    if (DesignDocumentText(back) != written)
        std::abort();
    return 0;
}
