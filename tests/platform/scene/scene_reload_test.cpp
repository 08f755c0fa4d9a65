// Loading scenes again in one process: files read ahead, parses and whole scenes kept from
// earlier loads must give exactly what a first load of the current texts gives — new text
// is seen, a broken file is reported on every load, nested includes and prefabs all
// arrive, and a scene kept for one registry or prefab folder is never handed to another.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "platform/scene/scene_parser.h"
#include "tests/platform/scene/scene_test_components.h"

namespace rc {
namespace {

using namespace scenetest;

// Serves a small scene tree from the files map instead of the disk. A test edits the map between
// loads and compares the results, while reads counts what the loader asked for.
class SceneReload : public ::testing::Test {
protected:
    SceneParseResult load() { return load(registry); }
    // Builds the options afresh on each call, and its reader looks in files at the time of the
    // read, so an edit to the map is visible to the next load.
    SceneParseResult load(const Registry& with, const std::string& prefabDir = "reload/prefabs") {
        SceneLoadOptions options;
        options.prefabDir = prefabDir;
        options.reader = [this](const std::string& path) -> std::optional<std::string> {
            // Counted before the lookup, so a request for a path that is not in the map counts
            // too.
            ++reads[path];
            auto it = files.find(path);
            if (it == files.end()) return std::nullopt;
            return it->second;
        };
        return parseSceneFile("reload/main.yaml", with, options);
    }
    // The paths in node order, which the tests compare as a whole to check both names and order.
    std::vector<std::string> names(const SceneParseResult& r) const {
        std::vector<std::string> out;
        for (const NodeDesc& n : r.scene.nodes) out.push_back(n.path);
        return out;
    }

    // A tree three includes deep with a prefab that instances another prefab.
    std::map<std::string, std::string> files = {
        {"reload/main.yaml",
         "objects:\n  - include: parts/a.yaml\n  - name: Middle\n  - include: parts/b.yaml\n"},
        {"reload/parts/a.yaml",
         "objects:\n  - name: A\n    children:\n      - include: deeper/c.yaml\n"},
        {"reload/parts/deeper/c.yaml", "objects:\n  - name: C\n  - prefab: Cart\n"},
        {"reload/parts/b.yaml", "objects:\n  - name: B\n"},
        {"reload/prefabs/Cart.yaml", "object:\n  name: Cart\n  children:\n    - prefab: Wheel\n"},
        {"reload/prefabs/Wheel.yaml", "object:\n  name: Wheel\n"},
    };
    // Adds up over all loads of a test; clear it before the load whose reads are to be counted.
    std::map<std::string, int> reads;
    Registry registry = testRegistry();
};

/// Everything a loaded scene holds, one line an object, for comparing two loads.
std::string dump(const SceneDesc& scene) {
    // Two loads count as equal when these texts are equal, so a field added to the scene
    // description goes unnoticed by the tests until it is written here as well.
    std::ostringstream out;
    out << scene.name << " files";
    for (const std::string& f : scene.files) out << " " << f;
    out << " roots " << scene.roots.size() << " scopes " << scene.scopeParents.size() << "\n";
    for (const NodeDesc& n : scene.nodes) {
        out << n.path << " tag " << n.tag << " active " << n.active << " at "
            << Value(n.position).toString() << " " << Value(n.rotation).toString() << " "
            << Value(n.scale).toString() << " parent " << n.parent << " kids " << n.kids.size()
            << " from " << n.loc.file << ":" << n.loc.line << ":" << n.loc.column;
        // The scope is written with the name because equal anchor names can belong to different
        // scopes, for example in two copies of one prefab.
        for (const AnchorDesc& a : n.anchors) out << " #" << a.name << "@" << a.scope;
        for (const ComponentDesc& c : n.components) {
            // Writes the address of the type as well as its name, so scenes bound to two
            // descriptions with the same name give different texts. Addresses hold only within one
            // run, so a dump must not be stored as an expected text.
            out << " [" << c.type << " " << c.type->name << (c.enabled ? "" : " off");
            for (const FieldDesc& f : c.fields) {
                out << " " << f.info->name << "=" << f.plain.toString();
                for (const RefDesc& r : f.refs) out << " ->" << r.node << "." << r.componentIndex;
                // Only the first argument of a binding is written. That is enough here, as the one
                // binding that is dumped has the single argument 3.
                for (const BindingDesc& b : f.bindings)
                    out << " ->" << b.target.node << "." << b.method << "("
                        << (b.values.empty() ? "" : b.values[0].toString()) << ")";
            }
            out << "]";
        }
        out << "\n";
    }
    return out.str();
}

// The same tree with fields, references and a binding, so a kept scene has all of them.
class SceneKept : public SceneReload {
protected:
    // The base's files are already filled in when this body runs, so it replaces three of the six
    // texts and leaves the others. The references cross files on purpose: Probe in b.yaml targets
    // /A/Cart/Wheel, which comes from a prefab inside c.yaml, and Middle in main.yaml.
    SceneKept() {
        files["reload/parts/b.yaml"] =
            "objects:\n  - name: B\n    anchor: bee\n    position: [1, 2.5, -3]\n"
            "    components:\n"
            "      - {type: Marker, id: 4}\n"
            "      - {type: Probe, speed: 1.25, marker: \"#bee\", target: /A/Cart/Wheel,\n"
            "         onClick: {target: /Middle, component: Marker, method: Hit, args: [3]}}\n";
        // Middle needs a Marker because the onClick binding calls Hit on it.
        files["reload/main.yaml"] =
            "objects:\n  - include: parts/a.yaml\n  - name: Middle\n"
            "    components: [{type: Marker}]\n  - include: parts/b.yaml\n";
        // Tests rely on this order: Marker is component 0 and Other is component 1.
        files["reload/prefabs/Wheel.yaml"] =
            "object:\n  name: Wheel\n  components: [{type: Marker, id: 9}, {type: Other}]\n";
    }
    // Uses EXPECT because gtest's ASSERT macros work only in functions returning void. After a
    // failed load it still returns a dump, and the test goes on with it.
    std::string loadedDump(const Registry& with, const std::string& prefabDir = "reload/prefabs") {
        const SceneParseResult r = load(with, prefabDir);
        EXPECT_TRUE(r.ok()) << joinSceneErrors(r.errors);
        return dump(r.scene);
    }
};

TEST_F(SceneKept, ALoadAgainGivesTheSameSceneReadingEachFileOnce) {
    const std::string first = loadedDump(registry);
    // Checks one known line first, since two dumps that lack the same data would also compare
    // equal.
    ASSERT_NE(first.find("/B tag Untagged active 1 at (1, 2.5, -3)"), std::string::npos) << first;
    for (int pass = 1; pass < 3; ++pass) {
        // Drops the counts of the loads before, so each pass sees only its own reads.
        reads.clear();
        std::vector<float> progress;
        // The options are built by hand because load() sets no progress callback.
        SceneLoadOptions options;
        options.prefabDir = "reload/prefabs";
        options.reader = [this](const std::string& path) -> std::optional<std::string> {
            ++reads[path];
            // at() throws for an unknown path, so this reader accepts requests only for files in
            // the map.
            return files.at(path);
        };
        options.progress = [&](float f) { progress.push_back(f); };
        const SceneParseResult r = parseSceneFile("reload/main.yaml", registry, options);
        ASSERT_TRUE(r.ok()) << joinSceneErrors(r.errors);
        EXPECT_EQ(dump(r.scene), first) << "load " << pass;
        // All six files are read again on each load, even with nothing changed: the loader has to
        // see the current texts to know that a kept scene still matches. Together with the count
        // of 1 below, each file is read exactly once.
        EXPECT_EQ(reads.size(), files.size()) << "load " << pass;
        for (const auto& [path, n] : reads) EXPECT_EQ(n, 1) << path << ", load " << pass;
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.back(), 1.0f) << "a load without expanding still reports done";
    }
}

// Loading hands the kept scene out itself, not a copy, while its files are unchanged; an
// edit gives a new one and leaves the scene already handed out as it was.
TEST_F(SceneKept, LoadingSharesTheKeptSceneUntilAFileChanges) {
    SceneLoadOptions options;
    options.prefabDir = "reload/prefabs";
    options.reader = [this](const std::string& path) -> std::optional<std::string> {
        return files.at(path);
    };
    const SharedSceneParse first = parseSceneFileShared("reload/main.yaml", registry, options);
    ASSERT_TRUE(first.ok()) << joinSceneErrors(first.errors);
    const std::string dumped = dump(*first.scene);
    const SharedSceneParse second = parseSceneFileShared("reload/main.yaml", registry, options);
    // Compares the pointers, not the contents: the second load must hand out the very same scene.
    EXPECT_EQ(second.scene, first.scene);
    EXPECT_EQ(dump(parseSceneFile("reload/main.yaml", registry, options).scene), dumped)
        << "the copying form gives the same scene";

    // Drops the Probe with its references and the anchor, so the new scene differs in much more
    // than a name.
    files["reload/parts/b.yaml"] = "objects:\n  - name: B2\n";
    const SharedSceneParse edited = parseSceneFileShared("reload/main.yaml", registry, options);
    ASSERT_TRUE(edited.ok()) << joinSceneErrors(edited.errors);
    // The first scene is still alive, so a new one cannot have landed at the same address.
    EXPECT_NE(edited.scene, first.scene);
    EXPECT_NE(dump(*edited.scene), dumped);
    EXPECT_EQ(dump(*first.scene), dumped) << "a scene handed out never changes";

    // The bracket is not closed, which makes the text malformed YAML.
    files["reload/parts/b.yaml"] = "objects:\n  - name: [B\n";
    const SharedSceneParse broken = parseSceneFileShared("reload/main.yaml", registry, options);
    EXPECT_FALSE(broken.ok());
    // A failed load carries no scene, so callers check ok() before they dereference it.
    EXPECT_EQ(broken.scene, nullptr);
}

TEST_F(SceneKept, AnEditAnywhereInTheTreeIsSeenAndEachFileIsStillReadOnce) {
    // One value in a file three includes deep, a prefab instanced by a prefab, the scene.
    const std::vector<std::pair<std::string, std::string>> edits = {
        {"reload/parts/deeper/c.yaml",
         "objects:\n  - name: C\n    tag: Edited\n  - prefab: Cart\n"},
        {"reload/prefabs/Wheel.yaml",
         "object:\n  name: Wheel\n  components: [{type: Marker, id: 10}]\n"},
        {"reload/main.yaml",
         "objects:\n  - include: parts/a.yaml\n  - name: Middle\n"
         "    active: false\n    components: [{type: Marker}]\n"
         "  - include: parts/b.yaml\n"},
    };
    std::string before = loadedDump(registry);
    // The edits pile up, as no text is put back: the last round has all three in place. That is
    // why before moves along with each round.
    for (const auto& [path, text] : edits) {
        files[path] = text;
        // A load that never kept anything shows what the new texts must give.
        const std::string fresh = loadedDump(Registry(registry));
        // The load for fresh has counted its own reads, so the counts restart for the load under
        // test.
        reads.clear();
        const std::string again = loadedDump(registry);
        // The dump includes type addresses, so this also requires that a copied registry refers to
        // the same type descriptions as its source.
        EXPECT_EQ(again, fresh) << "after editing " << path;
        // Equality with fresh alone would also hold if the edit changed nothing in the dump; this
        // shows that it did.
        EXPECT_NE(again, before) << "after editing " << path;
        for (const auto& [read, n] : reads) EXPECT_EQ(n, 1) << read << " after editing " << path;
        before = again;
    }
}

TEST_F(SceneKept, AnotherRegistryOrPrefabFolderGetsItsOwnScene) {
    const SceneParseResult kept = load(registry);
    ASSERT_TRUE(kept.ok()) << joinSceneErrors(kept.errors);
    // Nodes are numbered depth first: /A, /A/C, /A/Cart, /A/Cart/Wheel, so Wheel is node 3. The
    // checks below use that index.
    ASSERT_EQ(kept.scene.nodes[3].path, "/A/Cart/Wheel");
    ASSERT_EQ(kept.scene.nodes[3].components.at(1).type, &Other::type());

    // The same type names, but "Other" is this test's own description of it.
    TypeInfo localOther = Other::type();
    Registry local = testRegistry();
    // Takes the place of the Other that testRegistry() added under the same name. The check below
    // wants the address of localOther, so the scene points at this object and not at a copy; it
    // has to live as long as such scenes are used.
    local.add(localOther);
    const SceneParseResult other = load(local);
    ASSERT_TRUE(other.ok()) << joinSceneErrors(other.errors);
    EXPECT_EQ(other.scene.nodes[3].components.at(1).type, &localOther);

    // A registry that lacks a type the scene uses.
    Registry without;
    without.add<Marker>();
    without.add<Other>();
    const SceneParseResult missing = load(without);
    // The tree has a single Probe, hence a single error. The other types left out of this registry
    // are not used by the scene.
    ASSERT_EQ(missing.errors.size(), 1u) << joinSceneErrors(missing.errors);
    EXPECT_EQ(missing.errors[0].message, "unknown component 'Probe'");

    // The kept registry itself, changed after its load.
    registry.add(localOther);
    // It is the same registry object as in the first load, so telling registries apart by address
    // would not be enough: a change to its contents must also lead to a new scene.
    EXPECT_EQ(load(registry).scene.nodes[3].components.at(1).type, &localOther);

    // Another prefab folder with another Wheel.
    files["reload/other/Cart.yaml"] = files["reload/prefabs/Cart.yaml"];
    // Has a tag and no components, so it cannot be confused with the Wheel of the first folder.
    files["reload/other/Wheel.yaml"] = "object:\n  name: Wheel\n  tag: Spare\n";
    const SceneParseResult spare = load(registry, "reload/other");
    ASSERT_TRUE(spare.ok()) << joinSceneErrors(spare.errors);
    EXPECT_EQ(spare.scene.nodes[3].tag, "Spare");
    // Files are listed as expansion meets them: main, a, c, Cart, Wheel, b. Index 4 is therefore
    // Wheel, found through Cart in the same folder.
    EXPECT_EQ(spare.scene.files[4], "reload/other/Wheel.yaml");
}

TEST_F(SceneKept, AFaultIsReportedOnEveryLoadWhereverItIsFound) {
    // Each fault is found at a different stage: a field's value, a reference, a binding.
    const struct {
        const char* file;
        const char* text;
        int line;
        const char* message;
    } faults[] = {
        {"reload/prefabs/Wheel.yaml",
         "object:\n  name: Wheel\n  components: [{type: Marker, id: x}]\n", 3,
         "expected a whole number, found \"x\""},
        {"reload/parts/deeper/c.yaml",
         "objects:\n  - name: C\n    components:\n"
         "      - {type: Probe, target: /Nowhere}\n  - prefab: Cart\n",
         4, "no object at the path '/Nowhere'"},
        {"reload/parts/b.yaml",
         "objects:\n  - name: B\n    components:\n"
         "      - {type: Probe, onClick: {target: /Middle, method: Nope}}\n",
         4, "Nope"},
    };
    // Each fault starts from these texts. The faulty c.yaml keeps its Cart, because without it the
    // target /A/Cart/Wheel in b.yaml would fail too and add a second error.
    const std::map<std::string, std::string> good = files;
    for (const auto& fault : faults) {
        files = good;
        // A good load comes first, so there is an earlier result that could wrongly be handed out
        // once the file is broken.
        ASSERT_TRUE(load().ok()) << fault.file;
        files[fault.file] = fault.text;
        // The second pass shows that the failed load has left nothing behind that hides the fault.
        for (int pass = 0; pass < 2; ++pass) {
            const SceneParseResult r = load();
            ASSERT_EQ(r.errors.size(), 1u) << fault.file << ": " << joinSceneErrors(r.errors);
            // A fault in a prefab or an include is placed in that file, not in the one that uses
            // it.
            EXPECT_EQ(r.errors[0].file, fault.file);
            EXPECT_EQ(r.errors[0].line, fault.line) << r.errors[0].toString();
            EXPECT_NE(r.errors[0].message.find(fault.message), std::string::npos)
                << r.errors[0].toString();
        }
    }
}

TEST_F(SceneReload, EveryNestedFileArrivesInItsPlaceAndIsReadOnce) {
    // Depth first: what c.yaml brings, with the Wheel inside Cart, is complete before Middle and B
    // follow. Paths in an include are relative to the including file, so deeper/c.yaml in
    // parts/a.yaml means reload/parts/deeper/c.yaml.
    const std::vector<std::string> want = {"/A",      "/A/C", "/A/Cart", "/A/Cart/Wheel",
                                           "/Middle", "/B"};
    for (int pass = 0; pass < 2; ++pass) {
        reads.clear();
        const SceneParseResult r = load();
        ASSERT_TRUE(r.ok()) << joinSceneErrors(r.errors);
        EXPECT_EQ(names(r), want) << "load " << pass;
        // Files are numbered in the order expansion meets them, as errors name them so.
        const std::vector<std::string> order = {
            "reload/main.yaml",         "reload/parts/a.yaml",       "reload/parts/deeper/c.yaml",
            "reload/prefabs/Cart.yaml", "reload/prefabs/Wheel.yaml", "reload/parts/b.yaml"};
        EXPECT_EQ(r.scene.files, order) << "load " << pass;
        for (const auto& [path, n] : reads) EXPECT_EQ(n, 1) << path << ", load " << pass;
    }
}

TEST_F(SceneReload, ChangedTextIsSeenOnTheNextLoad) {
    ASSERT_TRUE(load().ok());
    // Changes an include and a nested prefab in one step. The include now yields two roots, and
    // the renamed prefab changes the path of its node.
    files["reload/parts/b.yaml"] = "objects:\n  - name: B2\n  - name: B3\n";
    files["reload/prefabs/Wheel.yaml"] = "object:\n  name: Tyre\n";
    const SceneParseResult r = load();
    ASSERT_TRUE(r.ok()) << joinSceneErrors(r.errors);
    EXPECT_EQ(names(r), (std::vector<std::string>{"/A", "/A/C", "/A/Cart", "/A/Cart/Tyre",
                                                  "/Middle", "/B2", "/B3"}));
}

TEST_F(SceneReload, ABrokenFileIsReportedOnEveryLoadAndAMendedOneLoadsAgain) {
    ASSERT_TRUE(load().ok());
    files["reload/parts/deeper/c.yaml"] = "objects:\n  - name: C\n  - [unclosed\n";
    for (int pass = 0; pass < 2; ++pass) {
        const SceneParseResult r = load();
        // A file that cannot be parsed gives one error and no further ones for the objects it
        // would have brought.
        ASSERT_EQ(r.errors.size(), 1u) << joinSceneErrors(r.errors);
        EXPECT_EQ(r.errors[0].file, "reload/parts/deeper/c.yaml");
        EXPECT_NE(r.errors[0].message.find("malformed YAML"), std::string::npos)
            << r.errors[0].toString();
        // The exact line is left open, as it depends on where the YAML parser notices the unclosed
        // bracket.
        EXPECT_GT(r.errors[0].line, 0);
    }
    // The mended text no longer has the Cart, so Cart and Wheel are absent from the names below.
    files["reload/parts/deeper/c.yaml"] = "objects:\n  - name: C\n";
    const SceneParseResult r = load();
    ASSERT_TRUE(r.ok()) << joinSceneErrors(r.errors);
    EXPECT_EQ(names(r), (std::vector<std::string>{"/A", "/A/C", "/Middle", "/B"}));
}

TEST_F(SceneReload, AMissingFileIsNamedWhereItIsIncluded) {
    files.erase("reload/parts/b.yaml");
    const SceneParseResult r = load();
    ASSERT_EQ(r.errors.size(), 1u) << joinSceneErrors(r.errors);
    EXPECT_EQ(r.errors[0].file, "reload/main.yaml");
    EXPECT_EQ(r.errors[0].line, 4);
    // The message gives the resolved path, while the include itself says only parts/b.yaml.
    EXPECT_NE(r.errors[0].message.find("cannot read included file 'reload/parts/b.yaml'"),
              std::string::npos)
        << r.errors[0].toString();
}

}  // namespace
}  // namespace rc
