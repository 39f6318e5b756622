#pragma once
// The trace lines of racer events: "spawn NAME VEHICLE", "vehicle NAME VEHICLE",
// "hit NAME BY COUNT/MAX", "break NAME", "respawn NAME", "throw NAME N",
// "collect NAME FROM PROGRESS/COUNT", "finish NAME PLACE". Nothing is formatted while tracing is
// off; events without a line (knock-back, get-up, on-step, podium rise) print nothing.
#include "game/racers/racer_event.h"

namespace Players {

void TraceRacerEvent(const PlayerBase& racer, const RacerEvent& e);

}  // namespace Players
