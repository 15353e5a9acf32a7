/*
 * Turns the World's visible UI graphics into a flat list of draw items, in the order they are to
 * be painted. Extract collects the drawn graphics, sorts them by their canvas's order and appends
 * a textured polygon for an image or one item per line for a text, then marks the new items with
 * the scroll area that clips them. Partly filled images get their outline from FillShape, which
 * works in a unit square with y upwards; its radial fills are fans whose rim points are found by
 * casting rays from the pivot.
 */
#include "engine/window/UiExtractor.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/RuntimePictures.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {

// Where a ray from `p` (inside or on the edge of the unit square, pointing
// inwards) leaves the square.
Vector2 ExitPoint(Vector2 p, float degrees) {
    float a = degrees * Mathf::Deg2Rad;
    Vector2 d{std::cos(a), std::sin(a)};
    // The nearest side the ray heads for wins: from the centre at 0 degrees t is 0.5, giving (1,
    // 0.5). Directions almost parallel to a side skip it, which avoids dividing by nearly zero.
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1 - p.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -p.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - p.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -p.y / d.y);
    if (t > 1e8f) t = 0;
    return {Mathf::Clamp01(p.x + d.x * t), Mathf::Clamp01(p.y + d.y * t)};
}

// A fan from `pivot` over `sweep` degrees from `start` (negative: clockwise).
std::vector<Vector2> Fan(Vector2 pivot, float start, float sweep) {
    std::vector<float> angles;
    // One ray per 6 degrees at most, so a 90 degree sweep takes 15 steps. The sweep must not be
    // zero, as it is divided by below.
    const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / 6.f)));
    for (int k = 0; k <= steps; ++k) angles.push_back(start + sweep * k / steps);
    // The square's corners inside the sweep keep the outline exact.
    const Vector2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (Vector2 c : corners) {
        Vector2 d = c - pivot;
        // A corner that is the pivot itself has no direction.
        if (d.SqrMagnitude() < 1e-8f) continue;
        float a = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
        // atan2 answers within -180 to 180 while a sweep can run beyond that, so whole turns are
        // tried. From -90 sweeping -360, the corner at 135 is met as -225, a fraction of 0.375.
        for (float turn = -720; turn <= 720; turn += 360) {
            float rel = (a + turn - start) / sweep;
            if (rel > 0 && rel < 1) angles.push_back(a + turn);
        }
    }
    // Sorting by the fraction of the sweep also puts clockwise fans, whose angles fall, in drawing
    // order.
    std::sort(angles.begin(), angles.end(),
              [&](float x, float y) { return (x - start) / sweep < (y - start) / sweep; });
    std::vector<Vector2> out{pivot};
    for (float a : angles) {
        Vector2 p = ExitPoint(pivot, a);
        if (out.empty() || Vector2::Distance(out.back(), p) > 1e-5f) out.push_back(p);
    }
    return out;
}

void AddImage(const Image& image, DrawList& out) {
    RectTransform* rt = image.rectTransform();
    if (!rt) return;
    Color color = image.DrawColor();
    if (color.a <= 0.001f) return;
    std::array<Vector3, 4> c = rt->GetWorldCorners();  // bl, tl, tr, br
    Vector2 bl{c[0].x, c[0].y}, tl{c[1].x, c[1].y}, br{c[3].x, c[3].y};
    // The whole square, kept when the image is not a partial fill.
    std::vector<Vector2> unit = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    if (image.type == Image::Type::Filled && image.fillAmount() < 1) {
        unit = UiExtractor::FillShape(image);
        if (unit.empty()) return;
    }
    DrawItem item;
    item.kind = DrawItem::Kind::Sprite;
    item.what = image.gameObject().name;
    item.text = image.sprite;
    item.color = color;
    for (Vector2 u : unit) {
        // Building on the rectangle's two edge vectors makes the shape follow its rotation and
        // scale.
        item.points.push_back(bl + (br - bl) * u.x + (tl - bl) * u.y);
        // The v axis runs downwards, hence the flip. Cutting the coordinates along with the shape
        // makes a partial fill reveal part of the picture instead of squeezing it.
        item.uvs.push_back({u.x, 1 - u.y});
    }
    out.items.push_back(std::move(item));
}

void AddText(const Text& text, DrawList& out) {
    RectTransform* rt = text.rectTransform();
    std::shared_ptr<Font> font = text.ResolvedFont();
    if (!rt || !font || text.text.empty()) return;
    Color color = text.DrawColor();
    if (color.a <= 0.001f) return;
    float scale = std::fabs(text.transform().lossyScale().y);
    // Written this way round so that NaN is turned away too.
    if (!(scale > 0)) return;
    std::vector<std::string> lines = text.Lines();
    // Styled text goes as pieces per line; plain text as the line alone.
    const bool baseBold = text.fontStyle == Text::FontStyle::Bold ||
                          text.fontStyle == Text::FontStyle::BoldAndItalic;
    const bool baseItalic = text.fontStyle == Text::FontStyle::Italic ||
                            text.fontStyle == Text::FontStyle::BoldAndItalic;
    std::vector<std::vector<TextRun>> runs;
    // Split before truncation, which drops lines only from the end, so runs[i] still belongs to
    // lines[i]. Plain text leaves this empty and its items get no spans.
    if (text.richText || baseBold || baseItalic) runs = RichText::SplitLines(text.Runs(), lines);
    float lineHeight = font->LineHeight(text.fontSize) * text.lineSpacing * scale;
    Rect box = rt->ScreenRect();
    if (text.verticalOverflow == Text::VerticalWrap::Truncate && lineHeight > 0) {
        // The small addition keeps a line that fits exactly from being lost to float rounding; at
        // least one line stays even in a box too low for it.
        size_t fit = static_cast<size_t>(std::floor(box.height / lineHeight + 1e-3f));
        lines.resize(std::min(lines.size(), std::max<size_t>(fit, 1)));
    }
    float total = lineHeight * lines.size();
    // Alignment counts in rows of three: 5 is row 1, column 2, the middle right.
    int row = static_cast<int>(text.alignment) / 3, column = static_cast<int>(text.alignment) % 3;
    // With y upwards, two lines of 20 centred on 300 start at 320, and the second is placed at
    // 300.
    float top = row == 0   ? box.y + box.height
                : row == 1 ? box.center().y + total * 0.5f
                           : box.y + total;
    float x = box.x + box.width * 0.5f * column;
    for (size_t i = 0; i < lines.size(); ++i) {
        // An empty line makes no item but keeps its height, since positions depend on i.
        if (lines[i].empty()) continue;
        DrawItem item;
        item.kind = DrawItem::Kind::Text;
        item.what = text.gameObject().name;
        item.text = lines[i];
        item.fontPath = font->path();
        item.fontSize = std::max(1, static_cast<int>(std::lround(text.fontSize * scale)));
        item.position = {x, top - lineHeight * i};
        item.align = 0.5f * column;
        item.color = color;
        if (i < runs.size())
            for (const TextRun& run : runs[i]) {
                Color c = run.hasColor ? run.color : color;
                // A run's own colour still fades with the whole text.
                if (run.hasColor) c.a *= color.a;
                item.spans.push_back({.text = run.text,
                                      .bold = baseBold || run.bold,
                                      .italic = baseItalic || run.italic,
                                      .color = c});
            }
        out.items.push_back(std::move(item));
    }
}

}  // namespace

// Returns the filled part as a polygon in the unit square, (0, 0) being the bottom left, or no
// points when the amount is zero or less.
std::vector<Vector2> UiExtractor::FillShape(const Image& image) {
    float amount = image.fillAmount();
    if (amount <= 0) return {};
    int origin = image.fillOrigin;
    float dir = image.fillClockwise ? -1.f : 1.f;
    switch (image.fillMethod) {
        case Image::FillMethod::Horizontal:
            // Origin 1 fills from the right: an amount of 0.25 covers x from 0.75 to 1.
            if (origin == 1) return {{1 - amount, 0}, {1 - amount, 1}, {1, 1}, {1, 0}};
            return {{0, 0}, {0, 1}, {amount, 1}, {amount, 0}};
        case Image::FillMethod::Vertical:
            if (origin == 1) return {{0, 1 - amount}, {0, 1}, {1, 1}, {1, 1 - amount}};
            return {{0, 0}, {0, amount}, {1, amount}, {1, 0}};
        case Image::FillMethod::Radial90: {
            const Vector2 pivots[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            // The edge where a clockwise sweep begins. Origin 0 starts upwards at 90 and turns to
            // 0; anticlockwise it starts at 0 instead, so both directions cover the same quarter.
            float start = 90.f - 90.f * (origin & 3);
            if (!image.fillClockwise) start -= 90.f;
            return Fan(pivots[origin & 3], start, dir * 90.f * amount);
        }
        case Image::FillMethod::Radial180: {
            const Vector2 pivots[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            // Origin 0 sits at the middle of the bottom side and sweeps clockwise from 180 to 0,
            // over the square.
            float start = 180.f - 90.f * (origin & 3);
            if (!image.fillClockwise) start -= 180.f;
            return Fan(pivots[origin & 3], start, dir * 180.f * amount);
        }
        case Image::FillMethod::Radial360:
            // Origin 0 starts straight down, and each further origin starts 90 degrees
            // anticlockwise of the last. A clockwise quarter from origin 0 fills the lower left.
            return Fan({0.5f, 0.5f}, -90.f + 90.f * (origin & 3), dir * 360.f * amount);
    }
    return {};
}

void UiExtractor::Extract(World& world, DrawList& out) {
    out.pictures = &RuntimePictures::Of(world);
    struct Entry {
        int order;
        const Graphic* graphic;
    };
    std::vector<Entry> entries;
    world.VisitObjects([&](GameObject& g) {
        for (const auto& c : g.components()) {
            auto* graphic = dynamic_cast<const Graphic*>(c.get());
            if (!graphic || !graphic->IsDrawn()) continue;
            // IsDrawn has to be asked first, because the canvas is used here without a null check.
            entries.push_back({graphic->canvas()->EffectiveSortingOrder(), graphic});
        }
        return true;
    });
    // Stable, so graphics of equal order keep the order in which the World was visited.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
    const std::vector<ScrollRect::Clip> clips = ScrollRect::Clips(world);
    for (const auto& e : entries) {
        // One graphic may add several items or none; those from this index on are its own.
        const size_t first = out.items.size();
        if (auto* image = dynamic_cast<const Image*>(e.graphic))
            AddImage(*image, out);
        else if (auto* text = dynamic_cast<const Text*>(e.graphic))
            AddText(*text, out);
        Rect clip;
        if (first == out.items.size() || clips.empty() ||
            !ScrollRect::ClipOf(e.graphic->gameObject(), clips, clip))
            continue;
        if (clip.Empty()) {
            out.items.resize(first);  // scrolled wholly out of sight
            continue;
        }
        // Points and positions stay uncut; the items only carry the clip's bounds.
        for (size_t i = first; i < out.items.size(); ++i) {
            out.items[i].clipped = true;
            out.items[i].clipMin = clip.min();
            out.items[i].clipMax = clip.max();
        }
    }
}

}  // namespace Engine
