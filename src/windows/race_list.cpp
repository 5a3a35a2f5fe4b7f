// The 成績 window's race list and the bets of the picked race.
#include "windows/race_list.h"

#include "engines/prediction_commands.h"
#include "model/control_names.h"

#include <algorithm>

namespace quilo {
namespace {

// A race or run with no chance level (kNoLevel) shows a dash in the level column; any other level
// shows its number, e.g. 3 gives "3".
QString level_text(int level) { return level == kNoLevel ? QStringLiteral("—") : QString::number(level); }

}  // namespace

// The year, month, day, racecourse and race texts go in as the inputs hold them, e.g. "2010/05/01
// 東京 11" when those are the texts.
QString race_title(const RaceInputs& r) {
  return QStringLiteral("%1/%2/%3 %4 %5").arg(r.year, r.month, r.day, r.racecourse, r.race);
}

// The total is the file's count of races, which may be larger than the rows handed over;
// show_races tells the two apart in its label.
void RaceList::set_races(std::vector<HistoryStore::RaceRow> races, int total) {
  races_ = std::move(races);
  race_total_ = total;
}

// A race already listed keeps its counts and finish, takes the new inputs, gains one run and moves
// to the top. A race not listed starts with one run and no result, and the total grows by one.
// Either way the list is cut back to kListedRaces, so the oldest row drops out. The picked key is
// left as it is.
void RaceList::add_run(const QString& key, const RaceInputs& race) {
  auto at = std::find_if(races_.begin(), races_.end(), [&](const auto& r) { return r.key == key; });
  HistoryStore::RaceRow row{key, race, 1, 0, 0, 0, std::nullopt};
  if (at != races_.end()) {
    row = *at;
    row.race = race;
    ++row.runs;
    races_.erase(at);
  } else {
    ++race_total_;
  }
  races_.insert(races_.begin(), row);
  if (races_.size() > std::size_t(kListedRaces)) races_.resize(kListedRaces);
}

QString RaceList::race_key(int index) const {
  return index >= 0 && index < int(races_.size()) ? races_[std::size_t(index)].key : QString();
}

int RaceList::race_index(const QString& key) const {
  const auto at = std::find_if(races_.begin(), races_.end(), [&](const auto& r) { return r.key == key; });
  return at == races_.end() ? -1 : int(at - races_.begin());
}

// Searches by key, so the pick survives rows moving. It is nullptr when nothing is picked or the
// picked race has dropped out of the list.
const HistoryStore::RaceRow* RaceList::picked_race() const {
  for (const auto& r : races_)
    if (r.key == picked_key_) return &r;
  return nullptr;
}

// A run can have several bet rows, and this finds the first of them in the order the store gave.
const HistoryStore::BetRow* RaceList::picked_run_row() const {
  const auto run =
      std::find_if(bets_.begin(), bets_.end(), [&](const auto& r) { return r.run == picked_run_; });
  return run == bets_.end() ? nullptr : &*run;
}

void RaceList::forget_picks() {
  picked_key_.clear();
  picked_run_ = 0;
}

bool RaceList::pick_race(Form& form, int index) {
  if (index < 0 || index >= int(races_.size())) return false;
  // The run is cleared because it belonged to the former race's bets; the new bets are read only
  // by show_bets.
  picked_key_ = races_[index].key;
  picked_run_ = 0;
  form[form4::Grid1].selected = index;
  return true;
}

bool RaceList::pick_bet(Form& form, int index) {
  if (index < 0 || index >= int(bets_.size())) return false;
  const auto& row = bets_[index];
  picked_run_ = row.run;
  form[form4::Grid2].selected = index;
  form[form4::Text15].text = row.bought_stake ? QString::number(*row.bought_stake) : QString();
  return true;
}

void RaceList::show_races(Form& form) {
  Control& grid = form[form4::Grid1];
  grid.rows.clear();
  grid.selected = -1;
  for (const auto& race : races_) {
    const RaceInputs& in = race.race;
    // The selection follows the picked key rather than the index, so a race moved to the top by
    // add_run stays selected.
    if (race.key == picked_key_) grid.selected = int(grid.rows.size());
    const bool settled = race.finish.has_value();
    grid.rows.push_back(
        {QStringLiteral("%1/%2/%3").arg(in.year, in.month, in.day), in.racecourse, in.race, in.field_size,
         QString::number(race.runs), settled ? *race.finish : QStringLiteral("未入力"),
         settled ? QStringLiteral("%1/%2").arg(race.hits).arg(race.bets) : QStringLiteral("－"),
         settled ? yen_text(race.payback) : QStringLiteral("－")});
  }
  if (grid.selected < 0) picked_key_.clear();
  // For example, 1200 races in the file with 1000 listed gives "全 1200 レース（新しい 1000 レースを表示）".
  form(form4::Label1, 20).text =
      race_total_ > int(races_.size())
          ? QStringLiteral("全 %1 レース（新しい %2 レースを表示）").arg(race_total_).arg(races_.size())
          : QStringLiteral("全 %1 レース").arg(race_total_);
}

bool RaceList::show_bets(Form& form, const HistoryStore& store) {
  const auto* race = picked_race();
  form(form4::Label1, 19).text = race ? race_title(race->race) + QStringLiteral(" の結果") : QString();
  // No race picked: the bets and the run are cleared and Grid2 is emptied, and this counts as
  // success because nothing had to be read.
  if (!race) {
    bets_.clear();
    picked_run_ = 0;
    show_bet_rows(form);
    return true;
  }
  auto bets = store.race_bets(race->key);
  // On a failed read, bets_ and Grid2 keep what they last showed.
  if (!bets) return false;
  bets_ = std::move(*bets);
  show_bet_rows(form);
  return true;
}

void RaceList::show_bet_rows(Form& form) {
  Control& grid = form[form4::Grid2];
  grid.rows.clear();
  grid.selected = -1;
  bool picked_there = false;
  for (const auto& row : bets_) {
    // A bought run with a corrected stake shows that stake; otherwise the prediction's own stake
    // is shown. For example, a stake of 100 bought at 300 shows 300.
    const int stake = row.bought && row.bought_stake ? *row.bought_stake : row.bet.stake;
    QString outcome, payback;
    if (row.settled) {
      outcome = outcome_name(row.settled->outcome);
      // Only a Hit or a Special pays, from the shown stake; any other settled outcome shows a
      // payback of 0, and an unsettled row leaves both cells empty.
      const bool pays = row.settled->outcome == Outcome::Hit || row.settled->outcome == Outcome::Special;
      payback = yen_text(pays ? paid(stake, row.settled->yen) : 0);
    }
    if (row.run == picked_run_ && grid.selected < 0) grid.selected = int(grid.rows.size());
    picked_there = picked_there || row.run == picked_run_;
    grid.rows.push_back({shown_time(row.when), prediction_name(row.command), level_text(row.chance_level),
                         row.bought ? QStringLiteral("購入") : QString(), bet_type_name(row.bet.type),
                         combination_text(row.bet.type, row.bet.numbers), yen_text(stake), outcome, payback});
  }
  // A picked run with no row in this race is forgotten.
  if (!picked_there) picked_run_ = 0;
}

}  // namespace quilo
