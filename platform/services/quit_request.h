#pragma once
// The game's "quit the application": scripts raise the flag, the program's main loop reads
// it after the frame and ends the run (flushing the store on its way out).

#include "platform/core/engine.h"

namespace rc {

class QuitRequest : public EngineSystem {
public:
    void request() { requested_ = true; }
    bool requested() const { return requested_; }
    /// The main loop decided not to quit after all (tests, a scenario that goes on).
    void clear() { requested_ = false; }

private:
    bool requested_ = false;
};

}  // namespace rc
