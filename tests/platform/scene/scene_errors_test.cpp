// Every fault a scene file can have is exactly one error that names the file, the line,
// the object path and the field — including faults inside prefabs and included files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/scene/scene_parser.h"
#include "tests/platform/scene/scene_test_components.h"

namespace rc {
namespace {

using namespace scenetest;

// One row of the fault table: the files a load can see and the single error it must give. File,
// line, path and field are compared whole, so an empty path or field means the error must leave
// that part empty, not that it goes unchecked.
struct ErrorCase {
    // Becomes the last part of the test's name, so gtest needs it unique and made of letters,
    // digits and underscores.
    const char* name;
    // The keys are the paths the parser asks the reader for, with includes already joined to the
    // including file's folder: levels/l1.yaml included from scenes/main.yaml is looked up as
    // scenes/levels/l1.yaml.
    std::map<std::string, std::string> files;  ///< "scenes/main.yaml" is the scene
    const char* file;
    int line;
    // The object's place in the expanded scene, so a fault in prefabs/Patch.yaml is reported under
    // the instance, as /Road/Patch 7/Mesh. An object with no name yet appears as ?, and some
    // faults, such as a missing include at the top level, have an empty path.
    const char* path;
    // Takes several forms: a key of the object, such as position, or a component and its field,
    // such as Probe.count. List entries add an index from 0: in counts: [1, x] the bad entry is
    // Probe.counts[1].
    const char* field;
    const char* message;  ///< a fragment of the message
};

// Its folder matters as well as its name, since relative includes start from scenes/. The pointer
// is initialised with a constant, so it is ready before any dynamic initialiser could call
// errorCases().
const char* kMain = "scenes/main.yaml";

// Each row carries a single fault in an otherwise valid scene, because the test accepts exactly
// one error. ReferenceNamesComponentOfWrongType, for instance, gives B a Marker as well as an
// Other, so the only thing wrong is the component the reference names. A new row has to keep its
// surroundings valid in the same way.
std::vector<ErrorCase> errorCases() {
    return {
        {"MalformedYaml",
         {{kMain, "objects:\n  - name: A\n    position: [1, 2\n  - name: B\n"}},
         kMain,
         4,
         "",
         "",
         "malformed YAML"},
        {"NotASceneFile", {{kMain, "- just a list\n"}}, kMain, 1, "", "", "'objects:' list"},
        {"UnknownTopLevelKey",
         {{kMain, "objects: []\nobjcts: []\n"}},
         kMain,
         2,
         "",
         "",
         "unknown top-level key 'objcts'"},
        {"UnknownObjectKey",
         {{kMain, "objects:\n  - name: A\n    posiiton: [0, 0, 0]\n"}},
         kMain,
         3,
         "/A",
         "posiiton",
         "unknown key 'posiiton'"},
        {"DuplicateKey",
         {{kMain, "objects:\n  - name: A\n    tag: x\n    tag: y\n"}},
         kMain,
         4,
         "/A",
         "tag",
         "key 'tag' appears twice"},
        {"ObjectWithoutName",
         {{kMain, "objects:\n  - tag: Player\n"}},
         kMain,
         2,
         "/?",
         "name",
         "needs a 'name'"},
        {"WrongTransformType",
         {{kMain, "objects:\n  - name: A\n    position: [1, 2]\n"}},
         kMain,
         3,
         "/A",
         "position",
         "expected [x, y, z]"},
        {"WrongActiveType",
         {{kMain, "objects:\n  - name: A\n    active: maybe\n"}},
         kMain,
         3,
         "/A",
         "active",
         "expected true or false"},
        {"UnknownComponent",
         {{kMain,
           "objects:\n  - name: A\n    children:\n      - name: B\n"
           "        components:\n          - type: Nope\n"}},
         kMain,
         6,
         "/A/B",
         "Nope",
         "unknown component 'Nope'"},
        {"UnknownField",
         {{kMain,
           "objects:\n  - name: A\n    components:\n      - type: Marker\n"
           "        idd: 3\n"}},
         kMain,
         5,
         "/A",
         "Marker.idd",
         "Marker has no field 'idd' (it has id)"},
        {"IntGivenText",
         {{kMain, "objects:\n  - name: A\n    components:\n      - {type: Probe, count: abc}\n"}},
         kMain,
         4,
         "/A",
         "Probe.count",
         "expected a whole number, found \"abc\""},
        {"IntGivenFraction",
         {{kMain,
           "objects:\n  - name: A\n    components:\n      - type: Probe\n"
           "        count: 1.5\n"}},
         kMain,
         5,
         "/A",
         "Probe.count",
         "expected a whole number"},
        {"FloatGivenList",
         {{kMain,
           "objects:\n  - name: A\n    components:\n      - type: Probe\n"
           "        speed: [1]\n"}},
         kMain,
         5,
         "/A",
         "Probe.speed",
         "expected a number, found a list"},
        {"ColorGivenBadHex",
         {{kMain,
           "objects:\n  - name: A\n    components:\n      - type: Probe\n"
           "        tint: \"#12345z\"\n"}},
         kMain,
         5,
         "/A",
         "Probe.tint",
         "expected a colour"},
        {"ListEntryOfWrongType",
         {{kMain,
           "objects:\n  - name: A\n    components:\n      - type: Probe\n"
           "        counts: [1,\n                 x]\n"}},
         kMain,
         6,
         "/A",
         "Probe.counts[1]",
         "expected a whole number"},
        {"ListGivenScalar",
         {{kMain,
           "objects:\n  - name: A\n    components:\n      - type: Probe\n"
           "        labels: one\n"}},
         kMain,
         5,
         "/A",
         "Probe.labels",
         "expected a list (list of string)"},
        {"ReferenceWithoutPrefix",
         {{kMain,
           "objects:\n  - name: A\n    components:\n      - type: Probe\n"
           "        target: B\n"}},
         kMain,
         5,
         "/A",
         "Probe.target",
         "expected a reference"},
        {"UnresolvedPath",
         {{kMain,
           "objects:\n  - name: A\n    components:\n      - type: Probe\n"
           "        target: /Nowhere\n"}},
         kMain,
         5,
         "/A",
         "Probe.target",
         "no object at the path '/Nowhere'"},
        {"UnresolvedRelativePath",
         {{kMain,
           "objects:\n  - name: A\n    components:\n      - type: Probe\n"
           "        target: ../../B\n"}},
         kMain,
         5,
         "/A",
         "Probe.target",
         "no object at the relative path '../../B'"},
        {"UnresolvedAnchor",
         {{kMain,
           "objects:\n  - name: A\n    components:\n      - type: Probe\n"
           "        levels: [/A, \"#nope\"]\n"}},
         kMain,
         5,
         "/A",
         "Probe.levels[1]",
         "no object has the anchor 'nope'"},
        {"ReferencedObjectLacksComponent",
         {{kMain,
           "objects:\n  - name: A\n    components:\n      - type: Probe\n"
           "        marker: /B\n  - name: B\n    components: [{type: Other}]\n"}},
         kMain,
         5,
         "/A",
         "Probe.marker",
         "/B has no Marker"},
        {"ReferenceNamesComponentOfWrongType",
         {{kMain,
           "objects:\n  - name: A\n    components:\n      - type: Probe\n"
           "        marker: {ref: /B, component: Other}\n"
           "  - name: B\n    components: [{type: Other}, {type: Marker}]\n"}},
         kMain,
         5,
         "/A",
         "Probe.marker",
         "wants a Marker, not a Other"},
        {"RequiredReferenceNotSet",
         {{kMain,
           "objects:\n  - name: A\n    components:\n      - {type: Marker}\n"
           "      - {type: Wired, marker: .}\n"}},
         kMain,
         5,
         "/A",
         "Wired.target",
         "must be wired"},
        {"RequiredReferenceSetEmpty",
         {{kMain,
           "objects:\n  - name: A\n    components:\n      - {type: Marker}\n"
           "      - type: Wired\n        marker: .\n        target: ~\n"}},
         kMain,
         7,
         "/A",
         "Wired.target",
         "left empty"},
        {"DuplicateAnchor",
         {{kMain, "objects:\n  - name: A\n    anchor: x\n  - name: B\n    anchor: x\n"}},
         kMain,
         5,
         "/B",
         "anchor",
         "anchor 'x' is already used by /A"},
        {"AnchorInRepeatedPlainObject",
         {{kMain, "objects:\n  - name: \"P{i}\"\n    anchor: p\n    repeat: {count: 2}\n"}},
         kMain,
         3,
         "/P1",
         "anchor",
         "already used by /P0"},
        {"BindingUnknownMethod",
         {{kMain,
           "objects:\n  - name: A\n    components:\n      - type: Marker\n"
           "      - type: Probe\n"
           "        onClick: {target: /A, component: Marker, method: Nope}\n"}},
         kMain,
         6,
         "/A",
         "Probe.onClick",
         "Marker has no method 'Nope' (it has Hit(int)"},
        {"BindingNoComponentHasMethod",
         {{kMain,
           "objects:\n  - name: A\n    components:\n      - type: Other\n"
           "      - type: Probe\n        onClick: {target: /A, method: Hit, args: [1]}\n"}},
         kMain,
         6,
         "/A",
         "Probe.onClick",
         "no component of /A has a method 'Hit'"},
        {"BindingArgumentOfWrongType",
         {{kMain,
           "objects:\n  - name: A\n    components:\n      - type: Marker\n"
           "      - type: Probe\n        onClick:\n          target: /A\n"
           "          method: Hit\n          args: [three]\n"}},
         kMain,
         9,
         "/A",
         "Probe.onClick",
         "argument 1 of Hit(int) expects int, found \"three\""},
        {"BindingArgumentCount",
         {{kMain,
           "objects:\n  - name: A\n    components:\n      - type: Marker\n"
           "      - type: Probe\n        clicks:\n"
           "          - {target: /A, method: Say, args: [hi]}\n"}},
         kMain,
         7,
         "/A",
         "Probe.clicks[0]",
         "Say(string, float) takes 2 argument(s)"},
        {"IncludeCycle",
         {{kMain, "objects:\n  - name: A\n    children:\n      - include: levels/l1.yaml\n"},
          {"scenes/levels/l1.yaml", "objects:\n  - include: ../main.yaml\n"}},
         "scenes/levels/l1.yaml",
         2,
         "/A",
         "include",
         "include cycle: scenes/main.yaml -> scenes/levels/l1.yaml -> scenes/main.yaml"},
        {"IncludeMissing",
         {{kMain, "objects:\n  - include: nothere.yaml\n"}},
         kMain,
         2,
         "",
         "",
         "cannot read included file 'scenes/nothere.yaml'"},
        {"FaultInsideIncludedFile",
         {{kMain, "objects:\n  - name: Levels\n    children:\n      - include: l2.yaml\n"},
          {"scenes/l2.yaml",
           "objects:\n  - name: Level 2\n    components:\n"
           "      - {type: Marker, id: two}\n"}},
         "scenes/l2.yaml",
         4,
         "/Levels/Level 2",
         "Marker.id",
         "expected a whole number"},
        {"UnknownPrefab",
         {{kMain, "objects:\n  - prefab: Ghost\n"}},
         kMain,
         2,
         "/?",
         "",
         "cannot read prefab file 'prefabs/Ghost.yaml'"},
        {"PrefabCycle",
         {{kMain, "objects:\n  - prefab: Loop\n"},
          {"prefabs/Loop.yaml", "object:\n  name: Loop\n  children:\n    - prefab: Loop\n"}},
         "prefabs/Loop.yaml",
         4,
         "/Loop/?",
         "prefab",
         "prefab cycle: Loop -> Loop"},
        {"FaultInsidePrefabNamesInstancePath",
         {{kMain,
           "objects:\n  - name: Road\n    children:\n      - prefab: Patch\n"
           "        name: Patch 7\n"},
          {"prefabs/Patch.yaml",
           "object:\n  name: Patch\n  children:\n    - name: Mesh\n"
           "      components:\n        - {type: Marker, idd: 1}\n"}},
         "prefabs/Patch.yaml",
         6,
         "/Road/Patch 7/Mesh",
         "Marker.idd",
         "no field 'idd'"},
        {"OverrideOfMissingChild",
         {{kMain,
           "objects:\n  - prefab: Patch\n    overrides:\n      Nope/Deeper:\n"
           "        active: false\n"},
          {"prefabs/Patch.yaml", "object:\n  name: Patch\n"}},
         kMain,
         4,
         "/Patch",
         "overrides",
         "the prefab Patch has no object 'Nope/Deeper'"},
        {"OverrideOfMissingComponent",
         {{kMain,
           "objects:\n  - prefab: Patch\n    overrides:\n      .:\n        components:\n"
           "          Marker: {id: 3}\n"},
          {"prefabs/Patch.yaml", "object:\n  name: Patch\n"}},
         kMain,
         6,
         "/Patch",
         "Marker",
         "has no Marker to override"},
        {"OverrideRenamesTheRoot",
         {{kMain, "objects:\n  - prefab: Patch\n    overrides:\n      .: {name: Other}\n"},
          {"prefabs/Patch.yaml", "object:\n  name: Patch\n"}},
         kMain,
         4,
         "/Patch",
         "name",
         "rename a prefab instance with its own 'name'"},
        {"OverridesOnPlainObject",
         {{kMain, "objects:\n  - name: A\n    overrides: {}\n"}},
         kMain,
         3,
         "/A",
         "overrides",
         "applies to prefab instances only"},
        {"RepeatWithCountAndGrid",
         {{kMain, "objects:\n  - name: A\n    repeat: {count: 2, grid: [1, 1, 1]}\n"}},
         kMain,
         3,
         "",
         "repeat",
         "not both"},
        {"NanInAFloatField",
         {{kMain, "objects:\n  - name: A\n    components: [{type: Probe, speed: .nan}]\n"}},
         kMain,
         3,
         "/A",
         "Probe.speed",
         "expected a finite number, found \".nan\""},
        {"InfinityInAFloatField",
         {{kMain,
           "objects:\n  - name: A\n    components:\n      - type: Probe\n"
           "        speed: -.inf\n"}},
         kMain,
         5,
         "/A",
         "Probe.speed",
         "expected a finite number"},
        {"InfinityInAPosition",
         {{kMain, "objects:\n  - name: A\n    position: [0, .inf, 0]\n"}},
         kMain,
         3,
         "/A",
         "position",
         "expected [x, y, z] numbers"},
        {"NanInAListOfFloats",
         {{kMain, "objects:\n  - name: A\n    components: [{type: Probe, speeds: [1, .NaN]}]\n"}},
         kMain,
         3,
         "/A",
         "Probe.speeds[1]",
         "expected a finite number"},
        {"OverrideOfOnePathTwice",
         {{kMain,
           "objects:\n  - prefab: Patch\n    overrides:\n      .: {tag: a}\n      .: {tag: b}\n"},
          {"prefabs/Patch.yaml", "object:\n  name: Patch\n"}},
         kMain,
         5,
         "/Patch",
         "overrides",
         "the override of '.' appears twice"},
        {"OverrideOfOneComponentTwice",
         {{kMain,
           "objects:\n  - prefab: Patch\n    overrides:\n      .:\n        components:\n"
           "          Marker: {id: 3}\n          Marker: {id: 4}\n"},
          {"prefabs/Patch.yaml",
           "object:\n  name: Patch\n  components: [{type: Marker, id: 1}]\n"}},
         kMain,
         7,
         "/Patch",
         "Marker",
         "the override of Marker appears twice"},
        {"RepeatWithoutCount",
         {{kMain, "objects:\n  - name: A\n    repeat: {spacing: [1, 0, 0]}\n"}},
         kMain,
         3,
         "",
         "repeat",
         "needs 'count' or 'grid'"},
    };
}

class SceneErrorTable : public ::testing::TestWithParam<ErrorCase> {};

// Loads one row's scene from memory and compares the parts of its only error. A fault that set off
// a second, follow-up error would fail here even if the first one were right.
TEST_P(SceneErrorTable, FaultIsOneErrorNamingFileLinePathAndField) {
    const ErrorCase& c = GetParam();
    SceneLoadOptions options;
    options.prefabDir = "prefabs";
    // Serves the row's files in place of the disk. Returning nullopt is how a file is reported
    // missing, which IncludeMissing and UnknownPrefab depend on; the match is exact, with no
    // tidying of the path here.
    options.reader = [&](const std::string& path) -> std::optional<std::string> {
        auto it = c.files.find(path);
        if (it == c.files.end()) return std::nullopt;
        return it->second;
    };
    const Registry registry = testRegistry();
    SceneParseResult r = parseSceneFile(kMain, registry, options);
    // Has to stop the test when it fails, as front() below is undefined on an empty list.
    ASSERT_EQ(r.errors.size(), 1u) << joinSceneErrors(r.errors);
    const SceneError& e = r.errors.front();
    EXPECT_EQ(e.file, c.file) << e.toString();
    EXPECT_EQ(e.line, c.line) << e.toString();
    EXPECT_EQ(e.objectPath, c.path) << e.toString();
    EXPECT_EQ(e.field, c.field) << e.toString();
    EXPECT_NE(e.message.find(c.message), std::string::npos) << e.toString();
    EXPECT_NE(e.toString().find(std::string(c.file) + ":" + std::to_string(c.line)),
              std::string::npos)
        << e.toString();
}

// The lambda names each test after its row, giving for example
// Faults/SceneErrorTable.FaultIsOneErrorNamingFileLinePathAndField/MalformedYaml, so a single row
// can be picked with a gtest filter.
INSTANTIATE_TEST_SUITE_P(Faults, SceneErrorTable, ::testing::ValuesIn(errorCases()),
                         [](const auto& p) { return std::string(p.param.name); });

// A fault must not end the load: A's unknown component leaves B to be checked, and B's bad count
// leaves speed in the same component to be checked.
TEST(SceneErrors, SeveralFaultsAreAllReportedInOneLoad) {
    const Registry registry = testRegistry();
    SceneParseResult r = parseSceneText(
        "objects:\n"
        "  - name: A\n"
        "    components: [{type: Nope}]\n"
        "  - name: B\n"
        "    components: [{type: Probe, count: x, speed: y}]\n",
        "s.yaml", registry);
    ASSERT_EQ(r.errors.size(), 3u) << joinSceneErrors(r.errors);
    EXPECT_EQ(r.errors[0].line, 3);
    EXPECT_EQ(r.errors[1].field, "Probe.count");
    EXPECT_EQ(r.errors[2].field, "Probe.speed");
}

// Nested YAML aliases share subtrees without repeating their text, so each level can
// multiply the objects of the one below: eight levels of ten here are 10^8 objects from a
// few lines. The load stops at the object cap with one error; a few aliases still work.
TEST(SceneErrors, AliasesThatMultiplyStopAtTheObjectCap) {
    // Builds L0 with a single Leaf, then one root per level whose children each alias the child
    // list of the level below. With fanout f a child list expands to s(n) = f * (1 + s(n-1))
    // objects, from s(0) = 1, while the text grows by only f + 2 lines a level.
    auto aliasLevels = [](int levels, int fanout) {
        std::string text = "objects:\n  - name: L0\n    children: &l0\n      - {name: Leaf}\n";
        // Levels go upwards because YAML lets an alias refer only to an anchor that came earlier
        // in the text.
        for (int level = 1; level <= levels; ++level) {
            text += "  - name: L" + std::to_string(level) + "\n    children: &l" +
                    std::to_string(level) + "\n";
            for (int k = 0; k < fanout; ++k)
                text += "      - {name: K" + std::to_string(k) + ", children: *l" +
                        std::to_string(level - 1) + "}\n";
        }
        return text;
    };
    const Registry registry = testRegistry();
    // A hundred lines of text. Counting each expanded object, L0 to L4 come to 2 + 21 + 211 + 2111
    // + 21111 = 23456 and L5 alone would add 211111, so the cap of 200000 is passed long before
    // L8.
    SceneParseResult bomb = parseSceneText(aliasLevels(8, 10), "bomb.yaml", registry);
    ASSERT_EQ(bomb.errors.size(), 1u) << joinSceneErrors(bomb.errors);
    EXPECT_EQ(bomb.errors[0].file, "bomb.yaml");
    EXPECT_GT(bomb.errors[0].line, 0);
    EXPECT_NE(bomb.errors[0].message.find("more than 200000 objects"), std::string::npos)
        << bomb.errors[0].toString();

    // The same shape at 2 levels and a fanout of 3: aliasing a list several times is allowed as
    // long as the expanded total stays under the cap.
    SceneParseResult small = parseSceneText(aliasLevels(2, 3), "small.yaml", registry);
    ASSERT_TRUE(small.ok()) << joinSceneErrors(small.errors);
    // L0 + Leaf, L1 + 3 x (K + Leaf), L2 + 3 x (K + 3 x (K + Leaf)).
    EXPECT_EQ(small.scene.nodes.size(), 2u + 7u + 22u);
}

// A file that is not a regular file is refused at the line that names it: a device such as
// /dev/zero never ends, a folder has no text. A file above the size cap is refused too.
TEST(SceneErrors, IncludesOfWhatIsNotARegularFileAreRefused) {
    namespace fs = std::filesystem;
    // mkdtemp overwrites the six X characters in this buffer with a unique ending, so it needs
    // writable text, and dir can only be taken from it after the call.
    std::string tmpl = (fs::temp_directory_path() / "roadcrew-scene-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;
    fs::create_directories(dir / "folder");
    {
        std::ofstream big(dir / "big.yaml");
        big << "objects: []\n";
    }
    // One byte above the cap, the smallest size that must be refused. Resizing sets the length
    // without writing 16 MB of text.
    fs::resize_file(dir / "big.yaml", kMaxSceneFileBytes + 1);
    struct Case {
        // Written into main.yaml as it stands: the absolute path is used as given, while folder
        // and big.yaml are found beside main.yaml in dir.
        std::string include;
        std::string why;
    };
    const Case cases[] = {{"/dev/zero", "it is not a regular file"},
                          {"folder", "it is a folder"},
                          {"big.yaml", "it is larger than 16 MB"}};
    const Registry registry = testRegistry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.include);
        const std::string main = (dir / "main.yaml").string();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the parser opens it, and each case replaces the previous one's text.
        std::ofstream(main) << "objects:\n  - name: A\n  - include: " << c.include << "\n";
        // Empty options set no reader, so this load goes to the real disk, unlike the table test
        // above.
        SceneParseResult r = parseSceneFile(main, registry, {});
        ASSERT_EQ(r.errors.size(), 1u) << joinSceneErrors(r.errors);
        EXPECT_EQ(r.errors[0].file, main);
        EXPECT_EQ(r.errors[0].line, 3);
        EXPECT_NE(r.errors[0].message.find("cannot read included file"), std::string::npos);
        EXPECT_NE(r.errors[0].message.find(c.why), std::string::npos) << r.errors[0].toString();
    }
    // Calling the disk reader directly must give no text as well; a read of this device until its
    // end would never return.
    EXPECT_FALSE(readSceneFileFromDisk("/dev/zero"));
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// A load lists the first 200 errors in file order, counts the rest and ends the list with
// "and N more", both while expanding the files and while resolving the references.
TEST(SceneErrors, ErrorsPastTheCapAreCountedInTheLastLine) {
    struct Case {
        const char* name;
        const char* object;  ///< one faulty object; {n} is its number
    };
    // An unknown key is found while the object is being expanded. The second object is well
    // formed, and its missing target comes to light only when references are resolved, so each
    // phase's counting is tried on its own.
    const Case cases[] = {
        {"expansion", "  - {name: A{n}, posiiton: [0, 0, 0]}\n"},
        {"references", "  - {name: A{n}, components: [{type: Probe, target: /Missing{n}}]}\n"},
    };
    const Registry registry = testRegistry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "objects:\n";
        // 257 is the cap of 200 plus 57, which is the number the closing line has to give.
        for (int n = 0; n < 257; ++n) {
            std::string object = c.object;
            // Repeats until no {n} is left, since the references template holds it twice. It ends
            // because the digits put in never contain {n}.
            for (size_t at; (at = object.find("{n}")) != std::string::npos;)
                object.replace(at, 3, std::to_string(n));
            text += object;
        }
        SceneParseResult r = parseSceneText(text, "many.yaml", registry);
        ASSERT_EQ(r.errors.size(), kMaxSceneErrors + 1);
        EXPECT_EQ(r.errors[0].objectPath, "/A0");
        // Numbers start at 0, so the last error kept is A199: the list holds the earliest errors
        // and drops the later ones.
        EXPECT_EQ(r.errors[kMaxSceneErrors - 1].objectPath, "/A199");
        // The closing entry prints with its file alone: no line, column, path or field.
        EXPECT_EQ(r.errors.back().toString(), "many.yaml: and 57 more");
        const std::string report = joinSceneErrors(r.errors);
        EXPECT_EQ(report.substr(report.rfind('\n') + 1), "many.yaml: and 57 more");
    }
    // Exactly at the cap nothing is left out, so no closing line.
    std::string text = "objects:\n";
    // Each object has one unknown key, so this gives 200 errors, the largest number that still
    // fits without a closing line.
    for (size_t n = 0; n < kMaxSceneErrors; ++n)
        text += "  - {name: B" + std::to_string(n) + ", posiiton: [0, 0, 0]}\n";
    SceneParseResult r = parseSceneText(text, "full.yaml", registry);
    ASSERT_EQ(r.errors.size(), kMaxSceneErrors);
    EXPECT_EQ(r.errors.back().objectPath, "/B199");
}

TEST(SceneErrors, MessageTextReadsFileLineColumnPathFieldMessage) {
    // The initialisers follow the member order file, line, column, object path, field, message,
    // which the printed text keeps.
    SceneError e{"scenes/menu.yaml", 12, 9, "/Canvas/OK", "Image.fillAmount", "expected a number"};
    EXPECT_EQ(e.toString(),
              "scenes/menu.yaml:12:9: /Canvas/OK: Image.fillAmount: expected a number");
}

}  // namespace
}  // namespace rc
