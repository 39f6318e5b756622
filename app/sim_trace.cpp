/*
 * Turns a race's trace lines into its figures. Line splits off the time and the event name, and
 * Event updates the figures. Lines must arrive in order, since an evolution is recognized from two
 * consecutive trace lines.
 */
#include "sim_trace.h"

#include <cstdio>
#include <sstream>

namespace app {

void RaceTraceReader::Line(const std::string& line) {
  double time = 0;
  int used = 0;
  // %n stores how many characters were read and is not part of sscanf's return value. For "12.345
  // hit Enemy2" it is 7, where "hit" begins.
  if (std::sscanf(line.c_str(), "%lf %n", &time, &used) != 1 || used == 0) return;
  const std::string body = line.substr(static_cast<size_t>(used));
  const size_t space = body.find(' ');
  const std::string event = body.substr(0, space);
  const std::string rest = space == std::string::npos ? std::string() : body.substr(space + 1);
  Event(time, event, rest);
}

void RaceTraceReader::Event(double time, const std::string& event, const std::string& rest) {
  std::istringstream in(rest);
  std::string name;
  in >> name;
  RaceFigures& f = figures_;

  // A bar filled on the previous line evolves only if this line opens the racer's next vehicle.
  const std::string filled = std::move(filledBar_);
  // A moved-from string has no guaranteed content, so it is emptied explicitly.
  filledBar_.clear();
  if (event == "vehicle" && !filled.empty() && name == filled) {
    // Counted for each racer, because the winner is known only at the finish line.
    const int n = ++evolutions_[name];
    if (name == f.user) f.userEvolutions = n;
    if (name == f.winner) f.winnerEvolutions = n;
  }

  if (event == "state") {
    // Only the first GAME sets the start time.
    if (name == "GAME" && !f.started) {
      f.started = true;
      f.startTime = time;
    } else if (name == "LEVELCOMPLETE" || name == "GAMEOVER") {
      f.ended = true;
      f.userWon = name == "LEVELCOMPLETE";
    }
  } else if (event == "spawn") {
    if (f.user.empty()) f.user = name;
  } else if (event == "finish") {
    int place = 0;
    in >> place;
    if (place == 1) {
      f.winner = name;
      f.winnerTime = time;
      f.winnerEvolutions = evolutions_[name];
    }
    if (name == f.user) f.userPlace = place;
  } else if (event == "hit") {
    ++f.crashes;
  } else if (event == "break") {
    ++f.breakDowns;
  } else if (event == "throw") {
    int n = 0;
    in >> n;
    f.piecesThrown += n;
  } else if (event == "collect") {
    ++f.piecesCollected;
    std::string from, bar;
    in >> from >> bar;
    double progress = 0, count = 0;
    // "3/3" marks a full bar, "2/3" does not.
    if (std::sscanf(bar.c_str(), "%lf/%lf", &progress, &count) == 2 && count > 0 && progress == count) {
      filledBar_ = name;
    }
  } else if (event == "coin") {
    int value = 0;
    in >> value;
    if (name == f.user) f.coins += value;
  }
}

}  // namespace app
