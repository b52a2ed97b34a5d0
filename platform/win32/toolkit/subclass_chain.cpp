#include "platform/win32/toolkit/subclass_chain.h"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui/toolkit/assert.h"

namespace win32 {

namespace {

struct Link {
  SubclassProc proc;  // nullptr once removed: the link keeps its place for messages under way
  UINT_PTR id;
  DWORD_PTR data;
};

struct Chain {
  HWND hwnd = nullptr;
  WNDPROC original = nullptr;
  std::vector<Link> links;      // oldest first, so that one added meanwhile moves no other
  std::ptrdiff_t running = -1;  // the link whose procedure has the message now
};

// Keyed by window, not kept in the window's own data, which some of our windows use already.
// A message under way holds its chain: a window destroyed by what one of its messages does
// leaves the map before that message is through.
std::unordered_map<HWND, std::shared_ptr<Chain>>& chains() {
  static std::unordered_map<HWND, std::shared_ptr<Chain>> all;
  return all;
}

std::shared_ptr<Chain> chain_of(HWND hwnd) {
  const auto found = chains().find(hwnd);
  return found == chains().end() ? nullptr : found->second;
}

// The chain whose procedure runs now, innermost: the one call_next_proc goes on with.
thread_local Chain* running_chain = nullptr;

// The procedure at `index` or the first older one still in the chain, else the control's own.
LRESULT call_from(HWND hwnd, Chain& chain, std::ptrdiff_t index, UINT msg, WPARAM wp, LPARAM lp) {
  while (index >= 0 && !chain.links[static_cast<std::size_t>(index)].proc) --index;
  if (index < 0) return CallWindowProcW(chain.original, hwnd, msg, wp, lp);
  const Link link = chain.links[static_cast<std::size_t>(index)];
  const std::ptrdiff_t outer = std::exchange(chain.running, index);
  Chain* const outer_chain = std::exchange(running_chain, &chain);
  const LRESULT result = link.proc(hwnd, msg, wp, lp, link.id, link.data);
  running_chain = outer_chain;
  chain.running = outer;
  return result;
}

LRESULT CALLBACK chain_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  const std::shared_ptr<Chain> chain = chain_of(hwnd);
  if (!chain) return DefWindowProcW(hwnd, msg, wp, lp);
  const LRESULT result =
      call_from(hwnd, *chain, static_cast<std::ptrdiff_t>(chain->links.size()) - 1, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    // The last message the window gets: every procedure has seen it.
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(chain->original));
    chains().erase(hwnd);
  }
  return result;
}

}  // namespace

bool add_subclass(HWND hwnd, SubclassProc proc, UINT_PTR id, DWORD_PTR data) {
  std::shared_ptr<Chain> chain = chain_of(hwnd);
  if (!chain) {
    chain = std::make_shared<Chain>();
    chain->hwnd = hwnd;
    chain->original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(chain_proc)));
    if (!chain->original) return false;
    chains().emplace(hwnd, chain);
  }
  for (Link& link : chain->links) {
    if (link.proc == proc && link.id == id) {
      link.data = data;
      return true;
    }
  }
  chain->links.push_back({proc, id, data});
  return true;
}

void remove_subclass(HWND hwnd, SubclassProc proc, UINT_PTR id) {
  Chain* chain =
      running_chain && running_chain->hwnd == hwnd ? running_chain : chain_of(hwnd).get();
  if (!chain) return;
  for (Link& link : chain->links) {
    if (link.proc == proc && link.id == id) link.proc = nullptr;
  }
}

LRESULT call_next_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  MOTRELLE_ASSERT(running_chain && running_chain->hwnd == hwnd);  // only from the chain's own
  if (!running_chain || running_chain->hwnd != hwnd) return DefWindowProcW(hwnd, msg, wp, lp);
  return call_from(hwnd, *running_chain, running_chain->running - 1, msg, wp, lp);
}

}  // namespace win32
