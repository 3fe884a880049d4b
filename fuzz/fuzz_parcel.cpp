// The parcel program's reader and outputs on any text: the text is read as
// a parcel or refused with BadInput, a parcel read is measured or refused
// the same way, and every output of one measured (the report, the
// description, the drawing, the adjusted courses) is made whole, with no
// crash, no sanitizer's report and no other exception. The description of
// a parcel that meets the closure standard, read back and described
// again, is the same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "courses.h"
#include "drawing.h"
#include "report.h"
#include "text_stream.h"
#include "traverse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try {
        const parcel::Parcel read = parcel::ReadParcel(in);
        const parcel::Survey survey = parcel::Measure(read.courses);
        parcel::TextStream report;
        parcel::Report(report, read, survey, {});
        static_cast<void>(report.Text());
        const std::string description = parcel::Description(read, survey);
        if (survey.Misclosure() * parcel::kLeastClosureRatio <= survey.perimeter) {
            std::istringstream written(description);
            const parcel::Parcel again = parcel::ReadParcel(written);
            if (parcel::Description(again, parcel::Measure(again.courses)) != description) {
                static_cast<void>(
                    std::fprintf(stderr, "described again, the description differs:\n%s", description.c_str()));
                std::abort();
            }
        }
        static_cast<void>(parcel::AdjustedCourses(read, survey));
        static_cast<void>(parcel::Drawing(read, survey, "fuzz", true));
    } catch (const parcel::BadInput&) {
        // Refused, with a message: what a text that is not a parcel gets.
    }
    return 0;
}
