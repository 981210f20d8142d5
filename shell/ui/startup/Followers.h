#pragma once
// Those following a set of events (a struct of std::function members), told in the order they
// began; each stops following when the teardown it began with passes that point.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "shell/ui/startup/Teardown.h"

template <class TEvents>
class TFollowers {
public:
  void Follow(TEvents events, TTeardown& made) {
    const uint64_t id = FNextId++;
    FFollowers.push_back({id, std::move(events)});
    made.Then([this, id] { std::erase_if(FFollowers, [id](const TFollower& follower) { return follower.Id == id; }); });
  }

  // Tells every follower that has the event, in order. A follower may stop following (or end
  // another's following) while it is told: each is looked up afresh, and its handler is copied
  // before it runs.
  template <class TEvent, class... TArgs>
  void Tell(TEvent TEvents::*event, TArgs&... args) {
    std::vector<uint64_t> ids;
    ids.reserve(FFollowers.size());
    for (const TFollower& follower : FFollowers) ids.push_back(follower.Id);
    for (const uint64_t id : ids) {
      const auto found =
          std::find_if(FFollowers.begin(), FFollowers.end(), [id](const TFollower& follower) { return follower.Id == id; });
      if (found == FFollowers.end()) continue;
      const TEvent handler = found->Events.*event;
      if (handler) handler(args...);
    }
  }

private:
  struct TFollower {
    uint64_t Id;
    TEvents Events;
  };
  std::vector<TFollower> FFollowers;
  uint64_t FNextId = 1;
};
