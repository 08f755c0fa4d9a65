#pragma once
// Models: a vehicle's look made of primitive parts, described in a data file
// (assets/models/<name>.yaml) and merged into a few meshes the renderer draws at once. Parts
// that move together — a wheel, a drum, a brush — form a piece of their own that turns about
// its pivot as the vehicle drives, steers or as time passes. Built on the CPU so tests can
// check them without a GL context; only the client reads model files.
//
// The file (all lengths in metres, angles in degrees, the model's frame as the object's):
//   parts:                 the still parts
//     - {box: [w, h, d], at: [x, y, z], turn: [x, y, z], color: COLOR}
//       box also takes taper: [x, z] (the top face's share of the width and depth) and
//       lean: z (the top face moved forward), for hoods, cabs and buckets
//     - {cylinder: [diameter, length], ...}   its length along y before the turn
//     - {sphere: [w, h, d], ...}
//     - {wheel: [diameter, width], ...}       tyre, rim and hub, its axle along x
//     - {model: NAME, at: ..., turn: ..., color: COLOR}  another model's parts, placed
//       so; a colour given paints its painted parts
//   Every part also takes scale: [x, y, z], applied before its turn.
//   moving:                the pieces that turn
//     - {pivot: [x, y, z], axis: [x, y, z], roll: RADIUS, spin: TURNS_PER_S, steer: SIGN,
//        parts: [...]}    parts placed in the model's frame, like the still ones
//     - {axis: [x, y, z], slide: PERIOD, parts: [...]}   parts that run along the axis with
//        the distance driven and start again every PERIOD metres: the tread plates of a
//        crawler's belt, evenly spaced PERIOD apart, seem to run round without end
//   wheels:                shorthand: a moving wheel rolling with the drive
//     - {wheel: [diameter, width], at: [x, y, z], steer: SIGN}
// COLOR is "#rrggbb", or "paint" / [paint, SHADE]: the renderer's own colour (its material's
// look), darkened by SHADE (0..1).

#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh_library.h"

namespace rc::render {

/// A piece of a model: its merged parts and how it moves.
struct ModelPiece {
    MeshData mesh;
    Vec3 pivot{0, 0, 0};  ///< what it turns about, in the model's frame
    Vec3 axis{1, 0, 0};   ///< unit axis of its roll and spin
    float roll = 0;       ///< radius in metres as drawn: turns by the distance driven (0: not)
    float spin = 0;       ///< turns per second of time, whatever the drive
    float steer = 0;      ///< 1 turns with the steering, -1 against it (rear steering), 0 not
    float slide = 0;      ///< metres: runs along the axis with the drive, wrapping (0: not)
};

struct Model {
    std::vector<ModelPiece> pieces;  ///< pieces[0] holds the still parts (may be empty)
};

/// How a model's vehicle moves this frame.
struct ModelMotion {
    float driven = 0;  ///< metres driven forward so far (backing up takes it down)
    float time = 0;    ///< seconds
    float steer = 0;   ///< degrees the front wheels turn, right positive
};

/// The piece's placement in the model's frame for the motion.
Mat4 pieceMatrix(const ModelPiece& piece, const ModelMotion& motion);

/// Reads another model's file text by name (for `model:` parts); false when there is none.
using ModelSource = std::function<bool(const std::string& name, std::string& text)>;

/// Builds a model from its file text. On a fault `error` names the file, the line and what
/// is wrong, and the result is false.
bool parseModel(const std::string& text, const std::string& file, const ModelSource& source,
                Model& out, std::string& error);

/// The model named `name` from `folder` (folder/<name>.yaml, and the models it uses).
bool loadModel(const std::string& folder, const std::string& name, Model& out, std::string& error);

}  // namespace rc::render
