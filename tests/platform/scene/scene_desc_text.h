/*
 * Walks a SceneDesc from its file, root and scope lists down through nodes, components and fields
 * into one string, with locText and refText rendering the nested parts. List positions and node
 * indices go in as stored, so two loads that order their nodes differently give different texts.
 * Type and field descriptors go in as addresses too, which makes a text comparable only with
 * others made in the same process.
 */
#pragma once
// Every member of a SceneDesc as text, one line an object, so two loads of a scene can be
// compared whole: names, tags, transforms, anchors, components, each field's value, the
// references and bindings as written and as resolved, and every source location.

#include <sstream>
#include <string>

#include "platform/scene/scene_desc.h"

namespace rc::scenetest {

inline std::string locText(const SourceLoc& l) {
    return std::to_string(l.file) + ":" + std::to_string(l.line) + ":" + std::to_string(l.column);
}

// Shows both sides of a reference: a target /B with component Marker at 0:5:17 in scope 0,
// resolved to node 1 and component 0, reads '/B'/Marker@0:5:17 scope 0 -> 1.0.
inline std::string refText(const RefDesc& r) {
    return "'" + r.target + "'/" + r.component + "@" + locText(r.loc) + " scope " +
           std::to_string(r.scope) + " -> " + std::to_string(r.node) + "." +
           std::to_string(r.componentIndex);
}

inline std::string sceneDescText(const SceneDesc& scene) {
    std::ostringstream out;
    out << scene.name << " files";
    for (const std::string& f : scene.files) out << " " << f;
    out << "\nroots";
    for (int r : scene.roots) out << " " << r;
    out << "\nscopes";
    for (int s : scene.scopeParents) out << " " << s;
    out << "\n";
    for (const NodeDesc& n : scene.nodes) {
        out << "'" << n.name << "' " << n.path << " tag '" << n.tag << "' active " << n.active
            << " at " << Value(n.position).toString() << " " << Value(n.rotation).toString() << " "
            << Value(n.scale).toString() << " parent " << n.parent << " kids";
        for (int k : n.kids) out << " " << k;
        out << " children " << n.children.size() << " from " << locText(n.loc);
        for (const AnchorDesc& a : n.anchors)
            out << " #" << a.name << "@" << a.scope << "/" << locText(a.loc);
        for (const ComponentDesc& c : n.components) {
            // The address tells apart two types that share a name; a null type prints as ? instead
            // of being dereferenced.
            out << "\n  [" << static_cast<const void*>(c.type) << " "
                << (c.type ? c.type->name : "?") << (c.enabled ? "" : " off") << " "
                << locText(c.loc);
            for (const FieldDesc& f : c.fields) {
                // The kind number after the text separates values of different kinds whose texts
                // happen to be equal, here and in the binding values below.
                out << "\n    " << static_cast<const void*>(f.info) << " "
                    << (f.info ? f.info->name : "?") << "@" << locText(f.loc) << " = "
                    << f.plain.toString() << " kind " << static_cast<int>(f.plain.kind());
                for (const RefDesc& r : f.refs) out << "\n      ref " << refText(r);
                for (const BindingDesc& b : f.bindings) {
                    out << "\n      call " << refText(b.target) << " ." << b.method << "@"
                        << locText(b.loc) << " args";
                    for (const BindingArg& a : b.args)
                        out << " '" << a.text << "'@" << locText(a.loc);
                    out << " values";
                    for (const Value& v : b.values)
                        out << " " << v.toString() << "/" << static_cast<int>(v.kind());
                }
            }
            out << "]";
        }
        out << "\n";
    }
    return out.str();
}

}  // namespace rc::scenetest
