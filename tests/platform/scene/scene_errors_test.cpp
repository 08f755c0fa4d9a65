// Every fault a scene file can have is exactly one error that names the file, the line,
// the object path and the field — including faults inside prefabs and included files.

#include <gtest/gtest.h>

#include <map>

#include "platform/scene/scene_parser.h"
#include "tests/platform/scene/scene_test_components.h"

namespace rc {
namespace {

using namespace scenetest;

struct ErrorCase {
    const char* name;
    std::map<std::string, std::string> files;  ///< "scenes/main.yaml" is the scene
    const char* file;
    int line;
    const char* path;
    const char* field;
    const char* message;  ///< a fragment of the message
};

const char* kMain = "scenes/main.yaml";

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

TEST_P(SceneErrorTable, FaultIsOneErrorNamingFileLinePathAndField) {
    const ErrorCase& c = GetParam();
    SceneLoadOptions options;
    options.prefabDir = "prefabs";
    options.reader = [&](const std::string& path) -> std::optional<std::string> {
        auto it = c.files.find(path);
        if (it == c.files.end()) return std::nullopt;
        return it->second;
    };
    const Registry registry = testRegistry();
    SceneParseResult r = parseSceneFile(kMain, registry, options);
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

INSTANTIATE_TEST_SUITE_P(Faults, SceneErrorTable, ::testing::ValuesIn(errorCases()),
                         [](const auto& p) { return std::string(p.param.name); });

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

TEST(SceneErrors, MessageTextReadsFileLineColumnPathFieldMessage) {
    SceneError e{"scenes/menu.yaml", 12, 9, "/Canvas/OK", "Image.fillAmount", "expected a number"};
    EXPECT_EQ(e.toString(),
              "scenes/menu.yaml:12:9: /Canvas/OK: Image.fillAmount: expected a number");
}

}  // namespace
}  // namespace rc
