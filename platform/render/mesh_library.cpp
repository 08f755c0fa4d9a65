/*
 * Builds unit primitives as vertex and index lists, and picks how many triangles a round one
 * deserves at a given distance. The shape builders care only about positions, normals and uv;
 * `oriented` then passes each mesh through `orientFaces`, which settles the winding from the
 * normals. Correct normals are therefore a precondition for correct culling. A caller would take a
 * detail from `meshDetailAt` and hand it to the two-argument `buildMesh`, which falls back to the
 * full mesh for kinds without coarser versions.
 */
#include "platform/render/mesh_library.h"

#include <cmath>
#include <utility>

namespace rc::render {

namespace {

constexpr float kPi = 3.14159265358979f;

// Appends a flat parallelogram spanned by du and dv from one corner. Indices count from the
// vertices already present, so calls can be chained on one mesh. The winding follows du × dv,
// which should agree with `normal`.
void quad(MeshData& m, Vec3 origin, Vec3 du, Vec3 dv, Vec3 normal) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({origin, normal, {0, 0}});
    m.vertices.push_back({origin + du, normal, {1, 0}});
    m.vertices.push_back({origin + du + dv, normal, {1, 1}});
    m.vertices.push_back({origin + dv, normal, {0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Each face has its own four vertices, 24 in all, because a corner shared by three faces could
// hold only one normal and the edges would shade as if rounded.
MeshData box() {
    MeshData m;
    const float h = 0.5f;
    quad(m, {-h, -h, h}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});    // +z
    quad(m, {h, -h, -h}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1});  // -z
    quad(m, {h, -h, h}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0});    // +x
    quad(m, {-h, -h, -h}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0});  // -x
    quad(m, {-h, h, h}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0});    // +y
    quad(m, {-h, -h, -h}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0});  // -y
    return m;
}

MeshData plane() {
    MeshData m;
    quad(m, {-0.5f, 0, 0.5f}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0});
    return m;
}

MeshData cylinder(int segments = 24) {
    MeshData m;
    // Runs one step past the last segment: the first and last columns share a position but have u
    // = 0 and u = 1. Reusing column 0 would squeeze the whole texture backwards into the final
    // segment.
    for (int i = 0; i <= segments; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const Vec3 n(std::cos(a), 0, std::sin(a));
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        m.vertices.push_back({n * 0.5f + Vec3(0, -0.5f, 0), n, {u, 0}});
        m.vertices.push_back({n * 0.5f + Vec3(0, 0.5f, 0), n, {u, 1}});
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
        // Columns are stored as bottom, top pairs: a and a + 1 are this column, a + 2 and a + 3
        // the next.
        const uint32_t a = 2 * i;
        m.indices.insert(m.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    // The rims are repeated for the caps, since their normals point along y and not outward. Both
    // caps list their triangles in the same order, so the top one starts wound the wrong way and
    // relies on `oriented`.
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap ? 0.5f : -0.5f;
        const Vec3 n(0, cap ? 1.0f : -1.0f, 0);
        const auto centre = static_cast<uint32_t>(m.vertices.size());
        m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
        for (int i = 0; i <= segments; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
            const float c = std::cos(a), s = std::sin(a);
            m.vertices.push_back({{c * 0.5f, y, s * 0.5f}, n, {0.5f + c * 0.5f, 0.5f + s * 0.5f}});
        }
        for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i)
            m.indices.insert(m.indices.end(), {centre, centre + 1 + i, centre + 2 + i});
    }
    return m;
}

// A sphere 1 m across whose halves are `capY` tall and pulled apart by `middle` each way:
// (0.5, 0) is the sphere, (0.2, 0.3) a capsule of height 1 whose caps keep a rounded look
// once the walker's tall size stretches it.
MeshData roundBody(float capY, float middle, int rings = 16, int segments = 24) {
    MeshData m;
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        const float polar = v * kPi;
        const float y = std::cos(polar), ring = std::sin(polar);
        // Splits the body at its middle. The row of quads between the last ring moved up and the
        // first moved down stretches into the capsule's side, so no extra ring is needed. With 0.2
        // and 0.3 the ends reach 0.5 each way.
        const float shift = middle > 0 ? (y >= 0 ? middle : -middle) : 0;
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float a = u * 2 * kPi;
            const Vec3 n(ring * std::cos(a), y, ring * std::sin(a));
            const Vec3 p(n.x * 0.5f, n.y * capY + shift, n.z * 0.5f);
            m.vertices.push_back({p, n, {u, 1 - v}});
        }
    }
    const auto stride = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            // `a` is a point on this ring and `b` the one beneath it on the next; the repeated
            // seam column makes a ring segments + 1 points long.
            const uint32_t a = r * stride + s, b = a + stride;
            // The rings at the poles are single points: one triangle per quad there.
            if (r != 0) m.indices.insert(m.indices.end(), {a, b, a + 1});
            if (r + 1 != static_cast<uint32_t>(rings))
                m.indices.insert(m.indices.end(), {a + 1, b, b + 1});
        }
    }
    return m;
}

MeshData oriented(MeshData m) {
    orientFaces(m);
    return m;
}

}  // namespace

// Compares each triangle's own direction, from its edges, with the sum of its corner normals, and
// swaps two indices when they disagree. Vertices are untouched and a second run changes nothing. A
// triangle without area gives a dot product of 0 and is left alone; an empty mesh skips the loop.
void orientFaces(MeshData& m) {
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const MeshVertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]],
                         &c = m.vertices[m.indices[t + 2]];
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0)
            std::swap(m.indices[t + 1], m.indices[t + 2]);
    }
}

MeshData buildMesh(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box:
            return oriented(box());
        case MeshKind::Plane:
            return oriented(plane());
        case MeshKind::Cylinder:
            return oriented(cylinder());
        case MeshKind::Sphere:
            return oriented(roundBody(0.5f, 0));
        case MeshKind::Capsule:
            return oriented(roundBody(0.2f, 0.3f));
        case MeshKind::Model:  // models are built from their files by the model library
        case MeshKind::Unknown:
            break;
    }
    return {};
}

// A sphere goes from 720 triangles to 168 and then 80, a cylinder from 96 to 48 and then 32.
// Radius and height stay the same, so changing detail does not resize the object.
MeshData buildMesh(MeshKind kind, MeshDetail detail) {
    if (detail == MeshDetail::Near) return buildMesh(kind);
    const bool far = detail == MeshDetail::Far;
    switch (kind) {
        case MeshKind::Sphere:
            return oriented(far ? roundBody(0.5f, 0, 8, 12) : roundBody(0.5f, 0, 6, 8));
        case MeshKind::Capsule:
            return oriented(far ? roundBody(0.2f, 0.3f, 8, 12) : roundBody(0.2f, 0.3f, 6, 8));
        case MeshKind::Cylinder:
            return oriented(cylinder(far ? 12 : 8));
        default:
            return buildMesh(kind);
    }
}

MeshDetail meshDetailAt(float reach, float distance) {
    // Reach over distance is about the outline's radius in radians; a 720-line view of 60
    // degrees shows ~690 pixels a radian. The coarser meshes' facets then stray less than a
    // pixel and a half from the true outline.
    const float angle = distance > 0 ? reach / distance : 1e9f;
    // A reach of 0.5 m is Near closer than 10 m and Distant from about 28 m. At the first limit
    // the radius is some 34.5 pixels and 12 sides cut in by 34.5 * (1 - cos 15°), about 1.2
    // pixels. A distance of 0 or less counts as Near.
    if (angle > 0.05f) return MeshDetail::Near;
    return angle > 0.018f ? MeshDetail::Far : MeshDetail::Distant;
}

}  // namespace rc::render
