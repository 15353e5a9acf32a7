/*
 * Parses the input as a course and, when it is accepted, checks its tee sets, builds it into a
 * fresh world and runs one step. A refusal must come with an error text, and nothing is built
 * then.
 */
#include <optional>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "game/core/CourseLoader.h"

namespace GolfFuzz {

void CourseOne(const uint8_t* data, size_t size) {
    std::string error;
    std::optional<CourseData> course = CourseLoader::Parse(AsText(data, size), error);
    if (!course) {
        Require(!error.empty(), "a refused course names its fault");
        return;
    }
    Require(!course->tees.empty(), "an accepted course has a tee set");
    for (const auto& tee : course->tees)
        Require(!tee.markers.empty() && tee.markers.size() <= 1000,
                "every tee set has from one to a thousand markers");
    FuzzWorld w;
    CourseLoader::Build(w.world, *course);
    w.world.Step(0.02f);
}

}  // namespace GolfFuzz
