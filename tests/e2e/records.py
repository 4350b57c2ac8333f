"""Game records on disk for the e2e tests, in the game's own formats: the
index "vkgiboinfo.sav" (version 1, 250 slots) and one "vkgibo<slot>.sav" per
record, big-endian after the first four bytes. Also the board texts the
replay and play traces carry, brought to one form for comparing."""

import os
import struct

CAPACITY = 250
FLAGS = 512


def index_bytes(times, last_saved=-1, version=1, capacity=CAPACITY):
    """times: {slot: milliseconds}; every listed slot is marked used. Version 0
    is the older layout with 256 flags."""
    head = b"\0\0\0\0" + struct.pack(">iiiiiii", version, 0, 0, 0, capacity, len(times),
                                     last_saved)
    flags = bytearray(FLAGS if version != 0 else 256)
    for slot in times:
        flags[slot] = 1
    entries = b"".join(struct.pack(">iq", slot, times[slot]) for slot in sorted(times))
    return head + bytes(flags) + entries


def record_bytes(slot, turns, my_colour=0, my_arrangement=0, opp_colour=1, opp_arrangement=2):
    """turns: (from_col, from_row, to_col, to_row, captured) each; -1 cells store 255."""
    head = b"\0\0\0\0" + struct.pack(">iiiiii", 0, 0, 0, 0, slot, len(turns))
    head += bytes([my_colour, my_arrangement, opp_colour, opp_arrangement])
    body = b"".join(bytes(c & 0xFF for c in turn) for turn in turns)
    return head + body


def write_records(data_dir, records, last_saved=-1, base_ms=1766570400000, version=1):
    """records: {slot: (turns, (my colour, my arr, opp colour, opp arr))}."""
    os.makedirs(data_dir, exist_ok=True)
    times = {slot: base_ms + 60000 * i for i, slot in enumerate(sorted(records))}
    for slot, (turns, base) in records.items():
        with open(os.path.join(data_dir, "vkgibo%d.sav" % slot), "wb") as f:
            f.write(record_bytes(slot, turns, *base))
    with open(os.path.join(data_dir, "vkgiboinfo.sav"), "wb") as f:
        f.write(index_bytes(times, last_saved, version))
    return times


def read_index(data_dir):
    """(count, used slots, last saved) of the index file on disk."""
    return read_index_version(data_dir)[1:]


def read_index_version(data_dir):
    """(version, count, used slots, last saved) of the index file on disk."""
    with open(os.path.join(data_dir, "vkgiboinfo.sav"), "rb") as f:
        data = f.read()
    version, _r0, _r1, _r2, capacity, count, last = struct.unpack(">iiiiiii", data[4:32])
    flags = data[32:32 + FLAGS]
    return version, count, [s for s in range(capacity) if flags[s]], last


# The play screen's "engine" text: 90 letters, rows from the top, codes 0..13
# as K R C H G E S (cho) and k r c h g e s (han), '-' for an empty cell.
FEN_TO_ENGINE = {"k": "K", "r": "R", "c": "C", "n": "H", "a": "G", "b": "E", "p": "S"}


def fen_to_engine(board):
    """The replay trace's FEN board field in the play screen's 90-letter form."""
    out = []
    for rank in board.split("/"):
        for ch in rank:
            if ch.isdigit():
                out.append("-" * int(ch))
            else:
                letter = FEN_TO_ENGINE[ch.lower()]
                out.append(letter if ch.isupper() else letter.lower())
    return "".join(out)
