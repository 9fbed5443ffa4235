/*
 * Pushes values, errors and completions into subjects by hand and compares what each subscriber
 * received, in order and as text, with an expected list. The cases go from fan-out while
 * subscriptions change, through operator chains and errors, to the two unequal inputs of
 * WithLatestFrom. Delivery is synchronous, so expectations can follow the pushes directly, with no
 * frame loop or waiting.
 */
#include "engine/reactive/Observable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/reactive/Subject.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Everything one subscriber saw, as text: values, then "error: what" or "completed".
template <class T>
struct Recorder {
  std::vector<std::string> seen;
  // The callbacks capture this, so the recorder must stay in place for as long as the subscription
  // can deliver.
  Observer<T> Observe() {
    return Observer<T>{[this](const T& v) { seen.push_back(std::to_string(v)); },
                       [this](std::exception_ptr e) {
                         try {
                           std::rethrow_exception(e);
                         } catch (const std::exception& ex) {
                           seen.push_back(std::string("error: ") + ex.what());
                         }
                       },
                       [this] { seen.push_back("completed"); }};
  }
};

// The game's pause filter, built the way its utilities compose it.
Observable<int> WithPause(const Observable<int>& source, const Observable<bool>& pause) {
  // StartWith(false) gives the pause side a value at subscription; without it WithLatestFrom would
  // drop every source value until pause first emitted. The pair carries the flag as far as Where,
  // and Select then strips it off again.
  return source.WithLatestFrom(pause.StartWith(false), [](int v, bool paused) { return std::pair(v, paused); })
      .Where([](const std::pair<int, bool>& p) { return !p.second; })
      .Select([](const std::pair<int, bool>& p) { return p.first; });
}

TEST(ObservableTest, SubjectFansOutOverASnapshotAndFinishesOnce) {
  Subject<int> subject;
  Recorder<int> a;
  Recorder<int> b;
  Connection late;
  Recorder<int> lateRecorder;
  // Declared before the first subscription because that one's callback captures it by reference;
  // it is assigned before the first push.
  Connection second;
  auto first = subject.Subscribe(Observer<int>{[&](int v) {
    a.seen.push_back(std::to_string(v));
    second.Disconnect();  // gets nothing more, even from this push
    // The push in progress goes over a snapshot, so the newcomer misses 1 and starts with 2. The
    // Connected check keeps the second push from subscribing it again.
    if (!late.Connected()) late = subject.Subscribe(lateRecorder.Observe());
  }, {}, [&] { a.seen.push_back("completed"); }});
  second = subject.Subscribe(b.Observe());

  subject.OnNext(1);
  subject.OnNext(2);
  subject.OnCompleted();
  // The subject has already completed, so neither this value nor the error after it reaches a
  // subscriber.
  subject.OnNext(3);
  subject.OnError(std::make_exception_ptr(std::runtime_error("late")));
  EXPECT_THAT(a.seen, ElementsAre("1", "2", "completed"));
  EXPECT_THAT(b.seen, IsEmpty());
  EXPECT_THAT(lateRecorder.seen, ElementsAre("2", "completed"));
  EXPECT_FALSE(subject.HasObservers());

  Recorder<int> afterEnd;
  // Subscribing to a finished subject delivers just the completion and gives back a connection
  // that is not connected.
  auto none = subject.Subscribe(afterEnd.Observe());
  EXPECT_THAT(afterEnd.seen, ElementsAre("completed"));
  EXPECT_FALSE(none.Connected());
}

TEST(ObservableTest, OperatorsChainAndEachSubscriptionHasItsOwnState) {
  Subject<int> subject;
  auto stream = subject.AsObservable()
                    .StartWith(1)
                    .DistinctUntilChanged()
                    .Where([](int v) { return v != 5; })
                    .Select([](int v) { return v * 10; });
  Recorder<int> first;
  auto c1 = stream.Subscribe(first.Observe());
  // StartWith has already delivered 1, so the pushed 1 is skipped as a repeat, and so is the
  // second 2. The 5 gets past DistinctUntilChanged and is dropped only by Where, so the 2 after it
  // counts as a change and 20 appears twice.
  for (int v : {1, 2, 2, 5, 2, 3}) subject.OnNext(v);
  Recorder<int> second;
  auto c2 = stream.Subscribe(second.Observe());  // starts afresh: its own StartWith and its own "previous"
  // The first subscriber last saw 3 and skips this one; the second last saw its own starting 1 and
  // emits 30.
  subject.OnNext(3);
  c1.Disconnect();
  subject.OnNext(4);
  subject.OnCompleted();
  EXPECT_THAT(first.seen, ElementsAre("10", "20", "20", "30"));
  EXPECT_THAT(second.seen, ElementsAre("10", "30", "40", "completed"));
}

TEST(ObservableTest, ErrorsPassThroughAndThrowingOperatorsEndTheStream) {
  Subject<int> subject;
  Recorder<int> passed;
  auto c1 = subject.AsObservable().Select([](int v) { return v + 1; }).Subscribe(passed.Observe());
  Recorder<int> thrown;
  auto c2 = subject.AsObservable()
                .Where([](int v) {
                  if (v == 2) throw std::runtime_error("bad value");
                  return true;
                })
                .Subscribe(thrown.Observe());
  subject.OnNext(1);
  subject.OnNext(2);
  // The Where stream ended with its own error at 2, so it gets neither this value nor the source's
  // error. The Select stream on the same subject is unaffected and gets both.
  subject.OnNext(3);
  subject.OnError(std::make_exception_ptr(std::runtime_error("source failed")));
  EXPECT_THAT(passed.seen, ElementsAre("2", "3", "4", "error: source failed"));
  EXPECT_THAT(thrown.seen, ElementsAre("1", "error: bad value"));

  // Nobody handles it: logged, not thrown.
  auto sink = std::make_shared<CapturingLogSink>();
  ScopedLogSink scoped(sink);
  Subject<int> unhandled;
  auto c3 = unhandled.Subscribe([](int) {});
  EXPECT_NO_THROW(unhandled.OnError(std::make_exception_ptr(std::runtime_error("nobody listens"))));
  EXPECT_TRUE(sink->Contains("nobody listens", LogLevel::Exception));
}

TEST(ObservableTest, WithLatestFromIsDrivenByTheSourceOnly) {
  Subject<int> source;
  Subject<bool> pause;
  Recorder<int> seen;
  auto c = WithPause(source.AsObservable(), pause.AsObservable()).Subscribe(seen.Observe());

  source.OnNext(1);   // pause never emitted: counts as false
  pause.OnNext(true);
  source.OnNext(2);   // dropped, and not replayed later
  pause.OnNext(false);
  pause.OnNext(true);
  pause.OnNext(false);  // changes of pause alone emit nothing
  source.OnNext(3);
  pause.OnCompleted();  // the other stream ending does not end the result
  source.OnNext(4);
  source.OnCompleted();
  EXPECT_THAT(seen.seen, ElementsAre("1", "3", "4", "completed"));
  // The source's completion disposes the combined subscription, which this connection refers to.
  EXPECT_FALSE(c.Connected());
}

TEST(ObservableTest, WithLatestFromWaitsForOtherAndPassesItsError) {
  Subject<int> source;
  Subject<int> other;
  Recorder<int> seen;
  auto c = source.AsObservable()
               .WithLatestFrom(other.AsObservable(), [](int s, int o) { return s * 100 + o; })
               .Subscribe(seen.Observe());
  source.OnNext(1);  // no latest yet: dropped
  other.OnNext(7);
  // Gives 2 * 100 + 7 = 207; the 7 alone emitted nothing when it was pushed.
  source.OnNext(2);
  // Unlike a completion of the other stream, its error ends the result, so the 3 pushed next is
  // never combined.
  other.OnError(std::make_exception_ptr(std::runtime_error("other failed")));
  source.OnNext(3);
  EXPECT_THAT(seen.seen, ElementsAre("207", "error: other failed"));
  EXPECT_FALSE(source.HasObservers());  // the error ended both halves

  // Disconnecting the result leaves both inputs.
  Subject<int> s2;
  Subject<int> o2;
  auto c2 = s2.AsObservable().WithLatestFrom(o2.AsObservable(), [](int a, int b) { return a + b; }).Subscribe([](int) {});
  EXPECT_TRUE(s2.HasObservers() && o2.HasObservers());
  // The one handle covers both parts, so a single call unsubscribes from the source and from the
  // other stream.
  c2.Disconnect();
  EXPECT_FALSE(s2.HasObservers() || o2.HasObservers());
}

}  // namespace
}  // namespace engine
