#pragma once
// Matrix products of the poses, worked out four lanes at a time: each lane takes exactly the
// multiplications and additions, in the same order, as glm's own operator* does one float at
// a time, so the results are the same to the bit. A world pose is a chain of these products
// every step for whatever rides on a moving vehicle.

#include "platform/core/math.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#else
#include <glm/gtc/matrix_transform.hpp>
#endif

namespace rc::lanes {

#if defined(__SSE2__)
inline __m128 load(const Vec4& v) {
    return _mm_loadu_ps(&v.x);
}
inline void store(Vec4& out, __m128 v) {
    _mm_storeu_ps(&out.x, v);
}
/// One column of a * b: ((a0 * b.x + a1 * b.y) + a2 * b.z) + a3 * b.w, as glm's mat4 product.
inline __m128 column(__m128 a0, __m128 a1, __m128 a2, __m128 a3, const Vec4& b) {
    const __m128 s = _mm_add_ps(_mm_mul_ps(a0, _mm_set1_ps(b.x)), _mm_mul_ps(a1, _mm_set1_ps(b.y)));
    return _mm_add_ps(_mm_add_ps(s, _mm_mul_ps(a2, _mm_set1_ps(b.z))),
                      _mm_mul_ps(a3, _mm_set1_ps(b.w)));
}
#endif

/// a * b, the same numbers as glm's.
inline Mat4 product(const Mat4& a, const Mat4& b) {
#if defined(__SSE2__)
    const __m128 a0 = load(a[0]), a1 = load(a[1]), a2 = load(a[2]), a3 = load(a[3]);
    Mat4 r;
    store(r[0], column(a0, a1, a2, a3, b[0]));
    store(r[1], column(a0, a1, a2, a3, b[1]));
    store(r[2], column(a0, a1, a2, a3, b[2]));
    store(r[3], column(a0, a1, a2, a3, b[3]));
    return r;
#else
    return a * b;
#endif
}

/// Column k of a * b from b's column k, the same numbers as product's.
inline Vec4 column(const Mat4& a, const Vec4& b) {
#if defined(__SSE2__)
    Vec4 r;
    store(r, column(load(a[0]), load(a[1]), load(a[2]), load(a[3]), b));
    return r;
#else
    return a[0] * b.x + a[1] * b.y + a[2] * b.z + a[3] * b.w;
#endif
}

/// The point `p` through `m` (m * (p, 1)), the same numbers as glm's.
inline Vec3 point(const Mat4& m, Vec3 p) {
#if defined(__SSE2__)
    // glm: (m0 * x + m1 * y) + (m2 * z + m3 * w)
    const __m128 lo = _mm_add_ps(_mm_mul_ps(load(m[0]), _mm_set1_ps(p.x)),
                                 _mm_mul_ps(load(m[1]), _mm_set1_ps(p.y)));
    const __m128 hi = _mm_add_ps(_mm_mul_ps(load(m[2]), _mm_set1_ps(p.z)),
                                 _mm_mul_ps(load(m[3]), _mm_set1_ps(1.0f)));
    Vec4 r;
    store(r, _mm_add_ps(lo, hi));
    return Vec3(r);
#else
    return Vec3(m * Vec4(p, 1.0f));
#endif
}

/// translate(I, position) * mat4_cast(rotation), then scaled by `scale`: a local pose's
/// matrix, the same numbers as glm's translate, product and scale.
inline Mat4 local(Vec3 position, Quat rotation, Vec3 scale) {
#if defined(__SSE2__)
    const Mat4 turn = glm::mat4_cast(rotation);
    // glm::translate(Mat4(1), p): column 3 is ((e0 * x + e1 * y) + e2 * z) + e3.
    const __m128 e0 = _mm_setr_ps(1, 0, 0, 0), e1 = _mm_setr_ps(0, 1, 0, 0),
                 e2 = _mm_setr_ps(0, 0, 1, 0), e3 = _mm_setr_ps(0, 0, 0, 1);
    const __m128 t3 = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(e0, _mm_set1_ps(position.x)),
                                                       _mm_mul_ps(e1, _mm_set1_ps(position.y))),
                                            _mm_mul_ps(e2, _mm_set1_ps(position.z))),
                                 e3);
    Mat4 r;
    store(r[0], _mm_mul_ps(column(e0, e1, e2, t3, turn[0]), _mm_set1_ps(scale.x)));
    store(r[1], _mm_mul_ps(column(e0, e1, e2, t3, turn[1]), _mm_set1_ps(scale.y)));
    store(r[2], _mm_mul_ps(column(e0, e1, e2, t3, turn[2]), _mm_set1_ps(scale.z)));
    store(r[3], column(e0, e1, e2, t3, turn[3]));
    return r;
#else
    Mat4 m = glm::translate(Mat4(1.0f), position);
    m *= glm::mat4_cast(rotation);
    return glm::scale(m, scale);
#endif
}

/// normalize(p * q), the same numbers as glm's quaternion product and normalize: a world
/// rotation from its parent's and its local one.
inline Quat turn(Quat p, Quat q) {
#if defined(__SSE2__)
    // Lanes x, y, z, w (glm keeps a quaternion's components in that order). glm works out
    //   w = ((pw*qw - px*qx) - py*qy) - pz*qz,  x = ((pw*qx + px*qw) + py*qz) - pz*qy,
    //   y = ((pw*qy + py*qw) + pz*qx) - px*qz,  z = ((pw*qz + pz*qw) + px*qy) - py*qx;
    // a difference is the sum with the sign turned, to the bit.
    const __m128 pv = _mm_loadu_ps(&p.x), qv = _mm_loadu_ps(&q.x);
    const __m128 w = _mm_set_ps(-0.0f, 0.0f, 0.0f, 0.0f);  // turns lane w's sign
    const __m128 t1 = _mm_mul_ps(_mm_set1_ps(p.w), qv);
    const __m128 t2 = _mm_xor_ps(_mm_mul_ps(_mm_shuffle_ps(pv, pv, _MM_SHUFFLE(0, 2, 1, 0)),
                                            _mm_shuffle_ps(qv, qv, _MM_SHUFFLE(0, 3, 3, 3))),
                                 w);
    const __m128 t3 = _mm_xor_ps(_mm_mul_ps(_mm_shuffle_ps(pv, pv, _MM_SHUFFLE(1, 0, 2, 1)),
                                            _mm_shuffle_ps(qv, qv, _MM_SHUFFLE(1, 1, 0, 2))),
                                 w);
    const __m128 t4 = _mm_mul_ps(_mm_shuffle_ps(pv, pv, _MM_SHUFFLE(2, 1, 0, 2)),
                                 _mm_shuffle_ps(qv, qv, _MM_SHUFFLE(2, 0, 2, 1)));
    Quat r;
    _mm_storeu_ps(&r.x, _mm_sub_ps(_mm_add_ps(_mm_add_ps(t1, t2), t3), t4));
    return glm::normalize(r);
#else
    return glm::normalize(p * q);
#endif
}

}  // namespace rc::lanes
