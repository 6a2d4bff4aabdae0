"""The harness itself: a box is read in full and the exit code comes back."""


def test_stub_runs_and_exits_with_1(wine):
    from wine import STUB
    result = wine.run(STUB, "/a")
    assert result.exit_code == 1
