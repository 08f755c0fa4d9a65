// Models made of primitive parts: what the file describes is what gets built, faults name
// their file and line, moving pieces turn the right way, and every model the game's scenes
// name is there and reads.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/render/model_library.h"

namespace rc::render::test {

namespace {

const char* kRoot = ROADCREW_SOURCE_DIR;

// Model texts by name, for files that use other models.
struct Files {
    std::map<std::string, std::string> texts;
    ModelSource source() const {
        return [this](const std::string& name, std::string& text) {
            auto it = texts.find(name);
            if (it == texts.end()) return false;
            text = it->second;
            return true;
        };
    }
};

struct Bounds {
    Vec3 lo{1e9f}, hi{-1e9f};
};

Bounds bounds(const MeshData& m) {
    Bounds b;
    for (const MeshVertex& v : m.vertices)
        b.lo = glm::min(b.lo, v.position), b.hi = glm::max(b.hi, v.position);
    return b;
}

Model parse(const std::string& text, const Files& files = {}) {
    Model m;
    std::string error;
    EXPECT_TRUE(parseModel(text, "t.yaml", files.source(), m, error)) << error;
    return m;
}

// Triangles not wound counter-clockwise about their outward normals: culled in view.
size_t turnedInside(const MeshData& m) {
    size_t wrong = 0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const MeshVertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]],
                         &c = m.vertices[m.indices[t + 2]];
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(face, a.normal + b.normal + c.normal) <= 0) ++wrong;
    }
    return wrong;
}

void expectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(glm::length(a - b), 0, 1e-4)
        << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
        << ", " << b.z << ")";
}

}  // namespace

TEST(ModelLibrary, PartsAreBuiltWhereAndAsTheFileSays) {
    struct Case {
        const char* part;
        Vec3 lo, hi;
    };
    const Case cases[] = {
        {"{box: [2, 1, 4], at: [0, 0.5, 1]}", {-1, 0, -1}, {1, 1, 3}},
        {"{box: [2, 1, 4], turn: [0, 90, 0]}", {-2, -0.5f, -1}, {2, 0.5f, 1}},
        // The top face narrows and leans forward; the bottom stays as wide.
        {"{box: [2, 1, 2], taper: [0.5, 0.5], lean: 1}", {-1, -0.5f, -1}, {1, 0.5f, 1.5f}},
        {"{cylinder: [1, 2], turn: [0, 0, 90]}", {-1, -0.5f, -0.5f}, {1, 0.5f, 0.5f}},
        {"{sphere: [1, 2, 3], at: [0, 1, 0]}", {-0.5f, 0, -1.5f}, {0.5f, 2, 1.5f}},
        // A wheel's axle is along x; its nuts stand out of the hub on both faces.
        {"{wheel: [1.2, 0.4]}", {-0.27f, -0.6f, -0.6f}, {0.27f, 0.6f, 0.6f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        const Model m = parse(std::string("parts:\n  - ") + c.part + "\n");
        ASSERT_EQ(m.pieces.size(), 1u);
        const MeshData& mesh = m.pieces[0].mesh;
        ASSERT_FALSE(mesh.vertices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        for (uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
        const Bounds b = bounds(mesh);
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(b.lo[a], c.lo[a], 0.02f) << "low end of axis " << a;
            EXPECT_NEAR(b.hi[a], c.hi[a], 0.02f) << "high end of axis " << a;
        }
        for (const MeshVertex& v : mesh.vertices) ASSERT_NEAR(glm::length(v.normal), 1, 1e-3);
    }
}

// The light falls on the outside of a part: a box's faces, tapered or not, face away from
// its middle (an inward face shows dark where the sun is).
TEST(ModelLibrary, BoxFacesPointOutward) {
    for (const char* part : {"{box: [1, 1, 1]}", "{box: [2, 1, 3], taper: [0.6, 0.8], lean: 0.3}",
                             "{box: [1, 2, 1], turn: [30, 45, 0], at: [5, 0, 0]}",
                             "{box: [1, 2, 1], scale: [-1, 1, 1]}",
                             "{cylinder: [1, 2], scale: [1, -1, 1], turn: [0, 0, 90]}",
                             "{wheel: [1, 0.4], scale: [-1, 1, 1]}"}) {
        SCOPED_TRACE(part);
        const MeshData m = parse(std::string("parts: [") + part + "]").pieces[0].mesh;
        const Bounds b = bounds(m);
        const Vec3 middle = (b.lo + b.hi) * 0.5f;
        if (std::string(part).find("box") != std::string::npos) {
            for (const MeshVertex& v : m.vertices)
                EXPECT_GT(glm::dot(v.normal, v.position - middle), 0) << "a face looks inward";
        }
        EXPECT_EQ(turnedInside(m), 0u) << "faces wound the other way, even when mirrored";
    }
}

TEST(ModelLibrary, ColoursArePaintOrTheirOwn) {
    const Model m = parse(
        "parts:\n"
        "  - {box: [1, 1, 1], color: paint}\n"
        "  - {box: [1, 1, 1], color: [paint, 0.5]}\n"
        "  - {box: [1, 1, 1], color: \"#ff8000\"}\n"
        "  - {box: [1, 1, 1]}\n");
    const auto& v = m.pieces[0].mesh.vertices;
    ASSERT_EQ(v.size(), 4u * 24);
    EXPECT_EQ(v[0].color, Vec4(1, 1, 1, 0));              // the renderer's colour
    EXPECT_EQ(v[24].color, Vec4(0.5f, 0.5f, 0.5f, 0));    // darkened
    EXPECT_EQ(v[48].color, Vec4(1, 128 / 255.0f, 0, 1));  // its own
    EXPECT_EQ(v[72].color, Vec4(1, 1, 1, 0));             // unsaid: paint
    // A wheel keeps its black tyre and grey rim under any paint.
    const Model w = parse("parts: [{wheel: [1, 0.3], color: paint}]");
    for (const MeshVertex& x : w.pieces[0].mesh.vertices) EXPECT_EQ(x.color.a, 1);
}

TEST(ModelLibrary, FaultsNameTheFileTheLineAndWhatIsWrong) {
    Files files;
    files.texts["loop"] = "parts:\n  - {model: loop}\n";
    struct Case {
        const char* text;
        const char* said;  // part of the message after "t.yaml:LINE: "
        int line;
    };
    const Case cases[] = {
        {"parts:\n  - {box: [1, 1]}\n", "box needs 3 numbers", 2},
        {"parts:\n  - {box: [1, 1, x]}\n", "box is not a number", 2},
        {"parts:\n  - {cube: [1, 1, 1]}\n", "a part is a box, cylinder, sphere, wheel or model", 2},
        {"parts:\n  - {box: [1, 1, 1], color: \"#12\"}\n", "colour \"#12\"", 2},
        {"parts:\n  - {box: [1, 1, 1], color: red}\n", "colour \"red\"", 2},
        {"parts:\n\n  - {model: nothing}\n", "there is no model \"nothing\"", 3},
        {"parts:\n  - {model: loop}\n", "too deeply", 2},
        {"part:\n  - {box: [1, 1, 1]}\n", "\"part\" is not parts, moving or wheels", 1},
        {"moving:\n  - {pivot: [0, 0, 0]}\n", "needs its parts", 2},
        {"moving:\n  - {roll: -1, parts: []}\n", "roll is a radius", 2},
        {"moving:\n  - {slide: -0.5, parts: []}\n", "slide is a period", 2},
        {"moving:\n  - {axis: [0, 0, 0], parts: []}\n", "the axis has no length", 2},
        {"wheels:\n  - {at: [0, 0, 0]}\n", "a wheel is", 2},
        {"parts: [{box: [1, 1, 1]}\n", "", 2},  // broken YAML: where the reader gave up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Model m;
        std::string error;
        EXPECT_FALSE(parseModel(c.text, "t.yaml", files.source(), m, error));
        EXPECT_EQ(error.rfind("t.yaml:" + std::to_string(c.line) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
    }
}

// A model used by another is placed as the part says, and its moving pieces keep moving
// about where they now stand.
TEST(ModelLibrary, AModelUsedInAnotherBringsItsMovingPieces) {
    Files files;
    files.texts["axle"] =
        "parts: [{box: [2, 0.2, 0.2]}]\n"
        "wheels:\n"
        "  - {wheel: [1, 0.3], at: [1, 0, 0], steer: 1}\n";
    const Model m = parse(
        "parts:\n"
        "  - {model: axle, at: [0, 0.5, 2]}\n"
        "  - {model: axle, at: [0, 0.5, -2], turn: [0, 180, 0]}\n",
        files);
    ASSERT_EQ(m.pieces.size(), 3u);
    const Bounds still = bounds(m.pieces[0].mesh);
    expectNear(still.lo, {-1, 0.4f, -2.1f}, "still parts' low corner");
    expectNear(still.hi, {1, 0.6f, 2.1f}, "still parts' high corner");
    expectNear(m.pieces[1].pivot, {1, 0.5f, 2}, "first wheel");
    expectNear(m.pieces[2].pivot, {-1, 0.5f, -2}, "turned round, the wheel is on the other side");
    EXPECT_EQ(m.pieces[1].roll, 0.5f);
    EXPECT_EQ(m.pieces[1].steer, 1);
    expectNear(bounds(m.pieces[2].mesh).lo + bounds(m.pieces[2].mesh).hi, 2.0f * m.pieces[2].pivot,
               "the wheel's mesh is centred on its pivot");
}

TEST(ModelLibrary, PiecesRollWithTheDriveSteerAndSpin) {
    ModelPiece wheel;
    wheel.pivot = {1, 0.5f, 2};
    wheel.roll = 0.5f;
    wheel.steer = 1;
    const Vec3 top = wheel.pivot + Vec3(0, 0.5f, 0);
    const auto moved = [](const ModelPiece& p, const ModelMotion& m, Vec3 point) {
        return Vec3(pieceMatrix(p, m) * Vec4(point, 1));
    };
    // Driving forward a quarter of the tyre's round brings its top to the front.
    expectNear(moved(wheel, {0.25f * 3.14159265f, 0, 0}, top), wheel.pivot + Vec3(0, 0, 0.5f),
               "rolled forward");
    expectNear(moved(wheel, {-0.25f * 3.14159265f, 0, 0}, top), wheel.pivot + Vec3(0, 0, -0.5f),
               "rolled back");
    // Steering right turns the wheel's front toward +x, about its own pivot.
    const Vec3 front = wheel.pivot + Vec3(0, 0, 0.5f);
    expectNear(moved(wheel, {0, 0, 90}, front), wheel.pivot + Vec3(0.5f, 0, 0), "steered right");
    expectNear(moved(wheel, {0, 0, 0}, wheel.pivot), wheel.pivot, "the pivot stays");
    ModelPiece rear = wheel;
    rear.steer = -1;
    expectNear(moved(rear, {0, 0, 90}, front), wheel.pivot + Vec3(-0.5f, 0, 0), "rear steering");
    // A drum that spins with time, whatever the drive: half a turn in a second at 0.5.
    ModelPiece drum;
    drum.axis = {0, 0, 1};
    drum.spin = 0.5f;
    expectNear(moved(drum, {100, 1, 30}, {1, 0, 0}), {-1, 0, 0}, "spun half a turn");
    ModelPiece still;
    expectNear(moved(still, {5, 3, 20}, {1, 2, 3}), {1, 2, 3}, "a piece that does not move");
}

// Tread plates run along the belt with the distance driven and start again each period, so
// a belt of plates a period apart seems to run without end, forward or backing up.
TEST(ModelLibrary, TreadPlatesRunWithTheDriveAndStartAgainEachPeriod) {
    ModelPiece plates;
    plates.axis = {0, 0, 1};
    plates.slide = 0.6f;
    const Vec3 plate{0, 0.46f, -1.8f};
    const struct {
        float driven;
        float along;  // where the plate has run to along the belt, from where it was built
    } cases[] = {{0, 0},       {0.25f, 0.25f}, {0.85f, 0.25f},
                 {6.1f, 0.1f}, {-0.1f, 0.5f},  {-1.3f, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.driven);
        const ModelMotion motion{c.driven, 3, 25};  // time and steering move no plates
        expectNear(Vec3(pieceMatrix(plates, motion) * Vec4(plate, 1)), plate + Vec3(0, 0, c.along),
                   "plate");
    }
    // Used in a model drawn twice as long, the plates lie twice as far apart and so run
    // twice as far before they start again.
    Files files;
    files.texts["belt"] =
        "moving:\n  - {axis: [0, 0, 1], slide: 0.6, parts: [{box: [1, 0.1, 0.1]}]}\n";
    const Model m = parse("parts:\n  - {model: belt, scale: [1, 1, 2], turn: [0, 90, 0]}\n", files);
    ASSERT_EQ(m.pieces.size(), 2u);
    EXPECT_NEAR(m.pieces[1].slide, 1.2f, 1e-5);
    expectNear(m.pieces[1].axis, {1, 0, 0}, "the belt turned with its model");
}

// Every model file reads, and every model a prefab or scene names has its file.
TEST(ModelLibrary, EveryModelTheGameNamesIsThereAndReads) {
    const std::filesystem::path root(kRoot);
    const std::string folder = (root / "assets/models").string();
    std::set<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        if (e.path().extension() != ".yaml") continue;
        const std::string name = e.path().stem().string();
        files.insert(name);
        Model m;
        std::string error;
        EXPECT_TRUE(loadModel(folder, name, m, error)) << error;
        size_t triangles = 0;
        for (const ModelPiece& p : m.pieces) {
            triangles += p.mesh.indices.size() / 3;
            EXPECT_EQ(turnedInside(p.mesh), 0u) << name << " has faces wound the other way";
        }
        EXPECT_GT(triangles, 0u) << name << " draws nothing";
    }
    const std::regex named(R"(mesh: model, model: ([A-Za-z0-9_]+))");
    int uses = 0;
    for (const char* dir : {"assets/prefabs", "assets/scenes"}) {
        for (const auto& e : std::filesystem::recursive_directory_iterator(root / dir)) {
            if (e.path().extension() != ".yaml") continue;
            std::ifstream in(e.path());
            std::stringstream ss;
            ss << in.rdbuf();
            const std::string text = ss.str();
            for (std::sregex_iterator it(text.begin(), text.end(), named), end; it != end; ++it) {
                ++uses;
                EXPECT_TRUE(files.count((*it)[1].str()))
                    << e.path().string() << " names the model \"" << (*it)[1].str()
                    << "\", which has no file in assets/models";
            }
        }
    }
    EXPECT_GT(uses, 0) << "the pattern no longer finds the scenes' models";
}

}  // namespace rc::render::test
