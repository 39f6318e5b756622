#pragma once
// What one race of the simulator shows, read from the trace lines of a headless run with
// --trace-time ("12.345 hit Enemy2 User 1/3"): when the race started and was won, who finished
// where, the crashes, break-downs, thrown and collected pieces, coins and evolutions.
//
// An evolution is a collection that fills the vehicle's bar (PROGRESS equal to COUNT) followed at
// once by the racer's `vehicle` line: the full bar opens the next vehicle of the chain. (The last
// vehicle of the chain has no next one, so filling its bar is no evolution.) The race has ended
// when the game reaches LEVELCOMPLETE or GAMEOVER.
#include <map>
#include <string>

namespace app {

struct RaceFigures {
  bool started = false;  // the game entered GAME
  bool ended = false;    // it reached LEVELCOMPLETE or GAMEOVER
  bool userWon = false;  // LEVELCOMPLETE
  double startTime = 0;  // game time of GAME
  double winnerTime = 0; // game time the first racer crossed the line
  std::string user;      // the user's racer: the first spawned (the spawner spawns it first)
  std::string winner;    // the racer placed first
  int userPlace = 0;     // 0: the user was never placed
  int userEvolutions = 0;
  int winnerEvolutions = 0;
  int crashes = 0;  // hit lines: a racer's vehicle struck by another
  int breakDowns = 0;
  int piecesThrown = 0;
  int piecesCollected = 0;
  int coins = 0;  // money the user picked up

  // Seconds from the start to the winner's crossing; 0 while nobody has crossed.
  double Length() const { return winnerTime > startTime ? winnerTime - startTime : 0; }
};

class RaceTraceReader {
 public:
  // One line of standard output, without its newline. Lines that are not trace lines are skipped.
  void Line(const std::string& line);
  bool Ended() const { return figures_.ended; }
  const RaceFigures& Figures() const { return figures_; }

 private:
  void Event(double time, const std::string& event, const std::string& rest);

  RaceFigures figures_;
  std::map<std::string, int> evolutions_;
  std::string filledBar_;  // the racer whose last line filled its bar, until the next line
};

}  // namespace app
