/*
 * Reads a YAML model description into a list of pieces, each a mesh with its own way of moving,
 * and computes the matrix that moves a piece. `loadModel` supplies text from a folder to
 * `parseModel`, whose Builder walks the parts, generates their meshes and bakes placement and
 * colour into the vertices through `append`. A part may name another model, which is fetched
 * through the same source and built recursively. Piece 0 holds everything that stands still; the
 * rest follow it. Errors travel as exceptions inside the Builder and leave `build` as false plus a
 * message with file and line.
 */
#include "platform/render/model_library.h"

#include <yaml-cpp/yaml.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include <glm/gtc/matrix_transform.hpp>

namespace rc::render {

namespace {

constexpr float kPi = 3.14159265358979f;
// The top file counts as the first level, so a part in the eighth nested file can no longer use a
// model. This is what ends a model that uses itself.
constexpr int kMaxDepth = 8;  // models using models, deeper than any real one

// Alpha 1 makes these fixed colours. `append` leaves such vertices alone, so neither the
// renderer's paint nor a part's `color` changes a finished wheel.
const Vec4 kTyre{0.11f, 0.11f, 0.12f, 1};
const Vec4 kRim{0.72f, 0.74f, 0.76f, 1};
const Vec4 kHub{0.36f, 0.37f, 0.39f, 1};

// Carries a message already prefixed with its line number; `build` catches it and adds the file
// name.
struct Fault {
    std::string message;
};

[[noreturn]] void fail(const YAML::Node& node, const std::string& what) {
    // yaml-cpp counts lines from 0, people and editors from 1.
    throw Fault{std::to_string(node.Mark().line + 1) + ": " + what};
}

float number(const YAML::Node& n, const char* what) {
    try {
        return n.as<float>();
    } catch (const YAML::Exception&) {
        // The library's own conversion error is replaced so that the message names the field.
        fail(n, std::string(what) + " is not a number");
    }
}

// The count must match exactly; a list too long is refused as firmly as one too short.
std::vector<float> numbers(const YAML::Node& n, const char* what, size_t count) {
    if (!n.IsSequence() || n.size() != count)
        fail(n, std::string(what) + " needs " + std::to_string(count) + " numbers");
    std::vector<float> v;
    for (const auto& e : n) v.push_back(number(e, what));
    return v;
}

// The fallback serves only a missing key. A key that is there but malformed still fails.
Vec3 vec3(const YAML::Node& n, const char* what, Vec3 fallback) {
    if (!n) return fallback;
    const auto v = numbers(n, what, 3);
    return {v[0], v[1], v[2]};
}

// Alpha tells later steps how to read the result: 1 is a colour of its own, 0 a multiplier for
// paint. A missing colour and plain `paint` both mean unchanged paint, and [paint, 0.5] gives
// (0.5, 0.5, 0.5, 0).
Vec4 colour(const YAML::Node& n) {
    if (!n) return {1, 1, 1, 0};
    if (n.IsSequence() && n.size() == 2 && n[0].IsScalar() && n[0].Scalar() == "paint") {
        const float shade = number(n[1], "the paint's shade");
        return {shade, shade, shade, 0};
    }
    if (!n.IsScalar()) fail(n, "a colour is \"#rrggbb\", paint or [paint, SHADE]");
    const std::string s = n.Scalar();
    if (s == "paint") return {1, 1, 1, 0};
    if (s.size() == 7 && s[0] == '#') {
        // When stoul throws, the empty catch lets control drop to the `fail` at the end, so bad
        // digits get the same message as any other bad colour.
        try {
            const unsigned long v = std::stoul(s.substr(1), nullptr, 16);
            return {static_cast<float>((v >> 16) & 255) / 255.0f,
                    static_cast<float>((v >> 8) & 255) / 255.0f,
                    static_cast<float>(v & 255) / 255.0f, 1};
        } catch (const std::exception&) {
        }
    }
    fail(n, "colour \"" + s + "\" is not \"#rrggbb\", paint or [paint, SHADE]");
}

Mat4 placement(const YAML::Node& part) {
    const Vec3 at = vec3(part["at"], "at", {0, 0, 0});
    const Vec3 turn = vec3(part["turn"], "turn", {0, 0, 0});
    const Vec3 scale = vec3(part["scale"], "scale", {1, 1, 1});
    // Applied right to left: scale, then turn, then move. With at [1, 0, 0], scale [2, 2, 2] and
    // no turn, the point (1, 0, 0) lands on (3, 0, 0); the scale does not stretch the offset.
    return glm::translate(Mat4(1), at) * glm::mat4_cast(quatFromEuler(turn)) *
           glm::scale(Mat4(1), scale);
}

// Appends `src` moved by `xf`. Where it has no colour of its own its shade of paint takes
// `color`: another paint shade, or a colour of its own.
void append(MeshData& dst, const MeshData& src, const Mat4& xf, Vec4 color) {
    // Normals need the inverse transpose: under an uneven scale the plain matrix would tilt them
    // off their surface. `src` and `dst` must be different meshes, since the loop reads one while
    // the other grows.
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(xf)));
    const auto base = static_cast<uint32_t>(dst.vertices.size());
    for (MeshVertex v : src.vertices) {
        v.position = Vec3(xf * Vec4(v.position, 1));
        const Vec3 n = normal * v.normal;
        // A result too short to normalise would divide by almost 0, so the old normal is kept.
        v.normal = glm::length(n) > 1e-8f ? glm::normalize(n) : v.normal;
        // A vertex with shade 0.5 given paint 0.8 becomes shade 0.4 and can still be tinted by an
        // outer model; given red with alpha 1 it becomes (0.5, 0, 0, 1) and stays so from then on.
        if (v.color.a == 0) v.color = Vec4(Vec3(color) * Vec3(v.color), color.a);
        dst.vertices.push_back(v);
    }
    for (uint32_t i : src.indices) dst.indices.push_back(base + i);
}

void quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    // The normal comes from the edges at corner a, or at b if those have collapsed. A box tapered
    // to a point has a top whose four corners coincide; it gets +y so that no NaN enters the mesh.
    Vec3 n = glm::cross(b - a, d - a);
    if (glm::length(n) < 1e-10f) n = glm::cross(c - b, a - b);
    n = glm::length(n) > 1e-10f ? glm::normalize(n) : Vec3(0, 1, 0);
    const auto i = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, {0, 0}});
    m.vertices.push_back({b, n, {1, 0}});
    m.vertices.push_back({c, n, {1, 1}});
    m.vertices.push_back({d, n, {0, 1}});
    m.indices.insert(m.indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

// A box whose top face is `taper` of the bottom's width and depth and moved `lean` forward;
// the faces point outward (the quads go counter-clockwise seen from outside, in a frame
// where x × y = z).
MeshData box(Vec3 size, Vec2 taper, float lean) {
    MeshData m;
    const Vec3 h = size * 0.5f;
    // Size [2, 1, 4] with taper [0.5, 0.5] gives a top reaching 0.5 in x and 1 in z from its
    // middle; a lean of 0.3 then puts it between z = -0.7 and 1.3.
    const float tx = h.x * taper.x, tz = h.z * taper.y;
    const Vec3 b[4] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}};
    const Vec3 t[4] = {
        {-tx, h.y, -tz + lean}, {tx, h.y, -tz + lean}, {tx, h.y, tz + lean}, {-tx, h.y, tz + lean}};
    quad(m, b[0], b[3], b[2], b[1]);  // bottom
    quad(m, t[0], t[1], t[2], t[3]);  // top
    for (int i = 0; i < 4; ++i) {
        // Wraps round, so the fourth side joins corner 3 to corner 0.
        const int j = (i + 1) % 4;
        quad(m, b[i], b[j], t[j], t[i]);
    }
    // The corner order above leaves some normals inward; the outward one points away from
    // the centre, which lies inside the box however it tapers or leans.
    for (auto& v : m.vertices)
        if (glm::dot(v.normal, v.position) < 0) v.normal = -v.normal;
    // Only normals were turned, so some triangles may still wind against them; `build` settles
    // that when the whole model is assembled.
    return m;
}

// Lies along y at its final size, with the seam column repeated for u and separate rims for the
// caps. `segments` needs to be 3 or more to enclose anything; `part` checks the value a file
// gives.
MeshData cylinder(float diameter, float length, int segments) {
    MeshData m;
    const float r = diameter * 0.5f, h = length * 0.5f;
    for (int i = 0; i <= segments; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const Vec3 n(std::cos(a), 0, std::sin(a));
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        m.vertices.push_back({{n.x * r, -h, n.z * r}, n, {u, 0}});
        m.vertices.push_back({{n.x * r, h, n.z * r}, n, {u, 1}});
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
        const uint32_t a = 2 * i;
        m.indices.insert(m.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap ? h : -h;
        const Vec3 n(0, cap ? 1.0f : -1.0f, 0);
        const auto centre = static_cast<uint32_t>(m.vertices.size());
        m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
        for (int i = 0; i <= segments; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
            const float c = std::cos(a), s = std::sin(a);
            m.vertices.push_back({{c * r, y, s * r}, n, {0.5f + c * 0.5f, 0.5f + s * 0.5f}});
        }
        for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i)
            m.indices.insert(m.indices.end(), {centre, centre + 1 + i, centre + 2 + i});
    }
    return m;
}

// A wheel with its axle along x: the tyre, the rim inset on both faces, the hub and the
// wheel nuts that show it turning.
MeshData wheel(float diameter, float width) {
    MeshData m;
    // The cylinders are built along y, so a quarter turn about z lays them along the axle.
    const Mat4 alongX = glm::rotate(Mat4(1), kPi / 2, Vec3(0, 0, 1));
    append(m, cylinder(diameter, width, 20), alongX, kTyre);
    // The tyre is a solid cylinder, so whatever should show must stick out of it. At width 0.3 the
    // rim is 0.34 wide, the hub 0.4 and the nuts 0.44, each standing proud of the one before.
    append(m, cylinder(diameter * 0.62f, width + 0.04f, 16), alongX, kRim);
    append(m, cylinder(diameter * 0.26f, width + 0.1f, 10), alongX, kHub);
    // One bar runs through the whole wheel and shows as a nut on both faces. The ring of 0.19
    // diameters lies between the hub's edge at 0.13 and the rim's at 0.31.
    const MeshData nut = box({width + 0.14f, diameter * 0.06f, diameter * 0.06f}, {1, 1}, 0);
    for (int i = 0; i < 5; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 5;
        const Mat4 at = glm::translate(
            Mat4(1), Vec3(0, std::cos(a) * diameter * 0.19f, std::sin(a) * diameter * 0.19f));
        append(m, nut, at, kHub);
    }
    return m;
}

// Walks one model file. `build` starts an inner Builder one level deeper, whose `part` and
// `include` call `build` again for a used model. The source is held by reference and must outlive
// the Builder.
class Builder {
public:
    Builder(const ModelSource& source, int depth) : source_(source), depth_(depth) {}

    // A missing list is simply empty. `pieces` collects moving pieces brought in by used models;
    // null means they are to be merged into `into` and stand still relative to it.
    void parts(const YAML::Node& list, const Mat4& xf, MeshData& into, Model* pieces) {
        if (!list) return;
        if (!list.IsSequence()) fail(list, "parts are a list");
        for (const auto& part : list) this->part(part, xf, into, pieces);
    }

    void part(const YAML::Node& p, const Mat4& outer, MeshData& into, Model* pieces) {
        if (!p.IsMap()) fail(p, "a part is a map such as {box: [1, 1, 1], at: [0, 0, 0]}");
        const Mat4 xf = outer * placement(p);
        const Vec4 color = colour(p["color"]);
        // The first shape key found in this order decides what the part is; a second shape in the
        // same map is ignored.
        if (p["box"]) {
            const auto s = numbers(p["box"], "box", 3);
            Vec2 taper{1, 1};
            if (p["taper"]) {
                const auto t = numbers(p["taper"], "taper", 2);
                taper = {t[0], t[1]};
            }
            const float lean = p["lean"] ? number(p["lean"], "lean") : 0;
            append(into, box({s[0], s[1], s[2]}, taper, lean), xf, color);
        } else if (p["cylinder"]) {
            const auto s = numbers(p["cylinder"], "cylinder", 2);
            const int segments =
                p["segments"] ? static_cast<int>(number(p["segments"], "segments")) : 16;
            // The number was cut to an integer first, so 12.7 counts as 12.
            if (segments < 3 || segments > 64) fail(p["segments"], "segments are 3 to 64");
            append(into, cylinder(s[0], s[1], segments), xf, color);
        } else if (p["sphere"]) {
            const auto s = numbers(p["sphere"], "sphere", 3);
            // The library's sphere is 1 m across, so the three numbers are diameters along x, y
            // and z. `append` corrects the normals for the stretch.
            append(into, buildMesh(MeshKind::Sphere), xf * glm::scale(Mat4(1), {s[0], s[1], s[2]}),
                   color);
        } else if (p["wheel"]) {
            const auto s = numbers(p["wheel"], "wheel", 2);
            append(into, wheel(s[0], s[1]), xf, color);
        } else if (p["model"]) {
            include(p["model"], xf, color, into, pieces);
        } else {
            fail(p, "a part is a box, cylinder, sphere, wheel or model");
        }
    }

    void include(const YAML::Node& name, const Mat4& xf, Vec4 color, MeshData& into,
                 Model* pieces) {
        if (depth_ >= kMaxDepth) fail(name, "models use each other too deeply (a loop?)");
        const std::string n = name.Scalar();
        std::string text, error;
        if (!source_(n, text)) fail(name, "there is no model \"" + n + "\"");
        Model sub;
        // The failure text is wrapped at each level, so the final message shows the chain of
        // models down to the faulty line.
        if (!build(text, n, sub, error)) fail(name, "in model \"" + n + "\": " + error);
        for (size_t i = 0; i < sub.pieces.size(); ++i) {
            ModelPiece& piece = sub.pieces[i];
            // Index 0 is the used model's still piece and always joins the part being built. With
            // no `pieces`, as inside a moving piece, its movers are merged too and lose their own
            // motion.
            if (i == 0 || !pieces) {
                append(into, piece.mesh, xf, color);
                continue;
            }
            ModelPiece moved = piece;
            // The copy keeps the motion settings; its mesh is emptied and refilled with the placed
            // and coloured vertices. The pivot and axis must go through the same transform, or the
            // piece would turn about its old position.
            moved.mesh = {};
            append(moved.mesh, piece.mesh, xf, color);
            moved.pivot = Vec3(xf * Vec4(piece.pivot, 1));
            // The axis is a unit vector, so its length after the transform is the scale along it:
            // a scale of 2 turns a slide of 0.25 into 0.5. It is normalised because pieceMatrix
            // multiplies it by a distance.
            const Vec3 axis = glm::mat3(xf) * piece.axis;
            moved.axis = glm::normalize(axis);
            moved.slide = piece.slide * glm::length(axis);  // plates placed farther apart
            pieces->pieces.push_back(std::move(moved));
        }
    }

    void moving(const YAML::Node& list, Model& model) {
        if (!list) return;
        if (!list.IsSequence()) fail(list, "moving is a list of pieces");
        for (const auto& m : list) {
            if (!m.IsMap()) fail(m, "a moving piece is a map with its pivot and parts");
            ModelPiece piece;
            piece.pivot = vec3(m["pivot"], "pivot", {0, 0, 0});
            const Vec3 axis = vec3(m["axis"], "axis", {1, 0, 0});
            // Checked before the division in normalize, which would fill the axis with NaN.
            if (glm::length(axis) < 1e-6f) fail(m["axis"], "the axis has no length");
            piece.axis = glm::normalize(axis);
            if (m["roll"]) piece.roll = number(m["roll"], "roll");
            if (m["spin"]) piece.spin = number(m["spin"], "spin");
            if (m["steer"]) piece.steer = number(m["steer"], "steer");
            if (m["slide"]) piece.slide = number(m["slide"], "slide");
            if (piece.roll < 0) fail(m["roll"], "roll is a radius, 0 or more");
            if (piece.slide < 0) fail(m["slide"], "slide is a period in metres, 0 or more");
            if (!m["parts"]) fail(m, "a moving piece needs its parts");
            // Parts are given in model space, not relative to the pivot; pieceMatrix subtracts the
            // pivot itself. The null keeps a used model's movers rigid within this piece.
            parts(m["parts"], Mat4(1), piece.mesh, nullptr);
            model.pieces.push_back(std::move(piece));
        }
    }

    void wheels(const YAML::Node& list, Model& model) {
        if (!list) return;
        if (!list.IsSequence()) fail(list, "wheels is a list");
        for (const auto& w : list) {
            if (!w.IsMap() || !w["wheel"])
                fail(w, "a wheel is {wheel: [diameter, width], at: ...}");
            const auto s = numbers(w["wheel"], "wheel", 2);
            ModelPiece piece;
            // The pivot is the same `at` that `placement` uses below, so the wheel turns about its
            // own centre.
            piece.pivot = vec3(w["at"], "at", {0, 0, 0});
            // The rolling radius: a wheel 1.2 m across turns one radian for each 0.6 m driven.
            piece.roll = s[0] * 0.5f;
            if (w["steer"]) piece.steer = number(w["steer"], "steer");
            append(piece.mesh, wheel(s[0], s[1]), placement(w), colour(w["color"]));
            model.pieces.push_back(std::move(piece));
        }
    }

    // Fills `out` and returns true, or returns false with `error` set, in which case `out` may be
    // partly filled. An empty file fails too, since its root is not a map.
    bool build(const std::string& text, const std::string& file, Model& out, std::string& error) {
        try {
            const YAML::Node root = YAML::Load(text);
            if (!root.IsMap()) fail(root, "a model file is a map with parts, moving and wheels");
            // Unknown keys are refused, so a misspelt section is reported instead of silently
            // missing from the model.
            for (const auto& kv : root) {
                const std::string key = kv.first.Scalar();
                if (key != "parts" && key != "moving" && key != "wheels")
                    fail(kv.first, "\"" + key + "\" is not parts, moving or wheels");
            }
            Builder inner(source_, depth_ + 1);
            // The still parts are gathered apart: a model they use may bring moving pieces.
            Model used;
            // Piece 0 exists even without any still parts, because `include` treats index 0 as the
            // still one.
            out.pieces.assign(1, ModelPiece{});
            // The parts write through a reference to pieces[0].mesh. Adding pieces to `out` at the
            // same time could reallocate the vector and leave that reference dangling, hence
            // `used`.
            inner.parts(root["parts"], Mat4(1), out.pieces[0].mesh, &used);
            for (ModelPiece& piece : used.pieces) out.pieces.push_back(std::move(piece));
            inner.moving(root["moving"], out);
            inner.wheels(root["wheels"], out);
            // Parts are made with their faces in any order and may be mirrored by a scale.
            for (ModelPiece& piece : out.pieces) orientFaces(piece.mesh);
            return true;
        } catch (const Fault& f) {
            error = file + ":" + f.message;
        } catch (const YAML::Exception& e) {
            // Syntax errors from the library get the same file:line: shape as the Builder's own.
            error = file + ":" + std::to_string(e.mark.line + 1) + ": " + e.msg;
        }
        return false;
    }

private:
    const ModelSource& source_;
    int depth_;
};

}  // namespace

// Read from the last step to the first: bring the pivot to the origin, turn about the axis, steer
// about y, then move back plus any slide. Steering comes after the turn so that a rolling wheel's
// axle swings with it.
Mat4 pieceMatrix(const ModelPiece& piece, const ModelMotion& motion) {
    float turn = 0;
    // Distance over radius is an angle in radians: 3 m on a radius of 0.6 is 5. A radius of 0
    // means no rolling and would divide by 0.
    if (piece.roll > 0) turn += motion.driven / piece.roll;
    // `spin` is in turns per unit of time, independent of driving: 0.5 at time 3 adds one and a
    // half turns.
    turn += 2 * kPi * piece.spin * motion.time;
    Vec3 run(0);
    if (piece.slide > 0) {
        // The offset repeats after each period, which looks continuous when equal plates sit one
        // period apart. With slide 0.25, driven 0.6 gives 0.1, and driven -0.3 gives -0.05, raised
        // to 0.2.
        float along = std::fmod(motion.driven, piece.slide);
        if (along < 0) along += piece.slide;  // backing up runs them the other way
        run = piece.axis * along;
    }
    Mat4 m = glm::translate(Mat4(1), piece.pivot + run);
    if (piece.steer != 0)
        m = glm::rotate(m, glm::radians(motion.steer * piece.steer), Vec3(0, 1, 0));
    // Whole turns are dropped before the rotation, since they do not change the result and the
    // angle grows without end.
    if (turn != 0) m = glm::rotate(m, std::fmod(turn, 2 * kPi), piece.axis);
    return glm::translate(m, -piece.pivot);
}

// `file` only labels error messages; used models come through `source`, so text held in memory can
// be parsed without a disk.
bool parseModel(const std::string& text, const std::string& file, const ModelSource& source,
                Model& out, std::string& error) {
    out = {};
    return Builder(source, 0).build(text, file, out, error);
}

bool loadModel(const std::string& folder, const std::string& name, Model& out, std::string& error) {
    // One lookup serves both the named model and those it uses, so they all come from `folder`. It
    // captures `folder` by reference, which holds because it is used only during this call.
    const ModelSource source = [&folder](const std::string& n, std::string& text) {
        std::ifstream in(folder + "/" + n + ".yaml");
        if (!in) return false;
        std::stringstream ss;
        ss << in.rdbuf();
        text = ss.str();
        return true;
    };
    std::string text;
    if (!source(name, text)) {
        error = folder + "/" + name + ".yaml: there is no such model file";
        return false;
    }
    return parseModel(text, folder + "/" + name + ".yaml", source, out, error);
}

}  // namespace rc::render
