import pathlib
import sys

import pytest

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from wine import Wine  # noqa: E402


@pytest.fixture(scope="session")
def wine():
    return Wine()
