/*
 * Turns a racer event into at most one line of trace text. The switch builds the line for the
 * event's kind and a single Emit after it sends the line, while kinds without a line return from
 * inside the switch.
 */
#include "game/racers/racer_trace.h"

#include <cstdio>
#include <string>

#include "game/flow/game_trace.h"
#include "game/racers/player_base.h"

namespace Players {
namespace {
// A missing racer prints as "-", so the line keeps its number of fields.
const char* NameOf(const PlayerBase* racer) { return racer ? racer->Name().c_str() : "-"; }
const char* TypeName(VehicleFolder::VehicleType type) {
  const std::string_view name = engine::EnumToString(type);
  // A string_view need not end in a zero, but the callers append this pointer as a C string, which
  // works only for zero-terminated names.
  return name.empty() ? "?" : name.data();  // the enumeration's names are literals
}
}  // namespace

void TraceRacerEvent(const PlayerBase& racer, const RacerEvent& e) {
  if (!Managers::GameTrace::On()) return;
  const std::string& name = racer.Name();
  std::string line;
  switch (e.kind) {
    case RacerEventKind::Spawn: line = "spawn " + name + " " + TypeName(e.vehicle); break;
    case RacerEventKind::VehicleOpened: line = "vehicle " + name + " " + TypeName(e.vehicle); break;
    case RacerEventKind::Hit:
      line = "hit " + name + " " + NameOf(e.other) + " " + std::to_string(e.count) + "/" + std::to_string(e.max);
      break;
    case RacerEventKind::Break: line = "break " + name; break;
    case RacerEventKind::Respawn: line = "respawn " + name; break;
    case RacerEventKind::Throw: line = "throw " + name + " " + std::to_string(e.count); break;
    case RacerEventKind::Collect: {
      char numbers[48];
      // %g drops trailing zeros: 2.5 of 10 gives " 2.5/10". Two floats take at most 12 characters
      // each, so 48 bytes are enough.
      std::snprintf(numbers, sizeof numbers, " %g/%g", static_cast<double>(e.progress),
                    static_cast<double>(e.progressMax));
      line = "collect " + name + " " + NameOf(e.other) + numbers;
      break;
    }
    case RacerEventKind::Finish: line = "finish " + name + " " + std::to_string(e.count); break;
    // Returning here keeps an empty line from reaching Emit. With no default case, a compiler can
    // warn when a new kind is not handled.
    case RacerEventKind::KnockBack:
    case RacerEventKind::GetUp:
    case RacerEventKind::OnStep:
    case RacerEventKind::PodiumRise: return;
  }
  Managers::GameTrace::Emit(line);
}

}  // namespace Players
