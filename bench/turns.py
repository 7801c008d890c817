"""Rounds in turns, as every benchmark here takes them: each round runs every job once, the order
reversed every other round, so that a change in the machine's load falls on all of them; and the
spread of what the rounds gave."""
import statistics
import time


def in_turns(rounds, jobs):
    """jobs: (name, callable) pairs, each callable giving a number. A dict of name to the list of
    what it gave, round by round."""
    results = {name: [] for name, _ in jobs}
    for round_ in range(rounds):
        for name, job in jobs if round_ % 2 == 0 else list(reversed(jobs)):
            results[name].append(job())
    return results


def ratios(ours, peer):
    """Round by round, ours / peer."""
    return [a / b for a, b in zip(ours, peer)]


def spread(values, form=".2f"):
    """min / median / max of the values."""
    return (f"min {min(values):{form}}, median {statistics.median(values):{form}}, "
            f"max {max(values):{form}}")


def mean_seconds(work, seconds=0.05):
    """Mean seconds of one call of work, over enough calls to last `seconds` after one to warm
    up, as bench_rounds.h times ours."""
    work()
    calls = 1
    while True:
        start = time.perf_counter()
        for _ in range(calls):
            work()
        spent = time.perf_counter() - start
        if spent >= seconds:
            return spent / calls
        calls = max(calls + 1, int(calls * seconds / max(spent, 1e-9) * 1.2))
