"""Writes a ZIP whose bytes depend only on its files' contents and names:
    python3 make_zip.py ARCHIVE EPOCH FILE...
Every entry is dated at EPOCH (seconds, in UTC; a ZIP holds its dates to two
seconds), stored in the order given, under its bare name, with fixed
permissions (a program's 755, a text's 644) and no extra fields: the
archivers that copy a file's own times and owner into each entry would make
two builds of one commit differ."""
import sys
import time
import zipfile
from pathlib import Path


def main(archive, epoch, files):
    date = time.gmtime(int(epoch))[:6]
    with zipfile.ZipFile(archive, "w") as out:
        for name in files:
            path = Path(name)
            entry = zipfile.ZipInfo(path.name, date_time=date)
            entry.create_system = 3  # Unix, so that the permissions below are read
            mode = 0o755 if path.suffix == ".exe" else 0o644
            entry.external_attr = (0o100000 | mode) << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            out.writestr(entry, path.read_bytes(), compresslevel=9)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
