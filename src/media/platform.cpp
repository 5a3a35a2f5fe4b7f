// What each kind of message box offers, for the platforms that show or
// answer one.
#include "media/platform.h"

#include <algorithm>
#include <stdexcept>

namespace quilo {
namespace {

struct ButtonRow {
  Buttons buttons;
  ButtonSet set;
};

const ButtonRow kButtonSets[] = {
    {Buttons::OK, {{Answer::OK}, 1, Answer::OK}},
    {Buttons::OKCancel, {{Answer::OK, Answer::Cancel}, 2, Answer::OK}},
    {Buttons::OKCancelSafe, {{Answer::OK, Answer::Cancel}, 2, Answer::Cancel}},
    {Buttons::SaveDiscardCancel, {{Answer::Save, Answer::Discard, Answer::Cancel}, 3, Answer::Cancel}},
};

}  // namespace

bool ButtonSet::offers(Answer answer) const {
  return std::find(answers, answers + count, answer) != answers + count;
}

const ButtonSet& button_set(Buttons buttons) {
  for (const auto& row : kButtonSets)
    if (row.buttons == buttons) return row.set;
  throw std::logic_error("a kind of message box without its buttons");
}

}  // namespace quilo
