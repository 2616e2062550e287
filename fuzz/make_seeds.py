"""Writes the seed inputs of the fuzz targets, made from the generator's output.

  make_seeds.py BUILD_DIR OUT_DIR

BUILD_DIR is a build of the game (pictures/reklama.jpg, bin/*.wav,
bin/Chmury.bmp); OUT_DIR gets one folder per target: jpeg, wav, bitmap. Each
holds the game's own files, small variants of them in the other encodings the
readers meet (made with ImageMagick's convert and sox, skipped where the tool
is missing) and hand-broken ones: empty, truncated, wrong magic, sizes far
beyond the file.
"""
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile


def write(folder, name, data):
    (folder / name).write_bytes(data)


def converted(tool_args, source, suffix):
    """The bytes a tool writes from source, or None when it cannot."""
    with tempfile.TemporaryDirectory() as scratch:
        target = pathlib.Path(scratch) / ("out" + suffix)
        args = [str(a).replace("{in}", str(source)).replace("{out}", str(target))
                for a in tool_args]
        if shutil.which(args[0]) is None:
            return None
        done = subprocess.run(args, capture_output=True)
        if done.returncode != 0 or not target.exists():
            print(f"make_seeds: skipped {' '.join(args)}", file=sys.stderr)
            return None
        return target.read_bytes()


def patched(data, offset, fmt, *values):
    out = bytearray(data)
    struct.pack_into(fmt, out, offset, *values)
    return bytes(out)


def broken_common(folder, valid, magic_length, wrong_magic):
    write(folder, "broken-empty", b"")
    write(folder, "broken-magic-only", valid[:magic_length])
    write(folder, "broken-half", valid[:len(valid) // 2])
    write(folder, "broken-last-byte-cut", valid[:-1])
    write(folder, "broken-wrong-magic", wrong_magic + valid[len(wrong_magic):])


# ---- JPEG -----------------------------------------------------------------

def jpeg_frame_header(data):
    """Offset of the first frame header (SOF0 to SOF15 but DHT, JPG, DAC)."""
    at = 2
    while at + 4 <= len(data) and data[at] == 0xFF:
        marker = data[at + 1]
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            return at
        at += 2 + (data[at + 2] << 8 | data[at + 3])
    return None


def with_declared_size(jpeg, width, height):
    at = jpeg_frame_header(jpeg)
    if at is None:
        return None
    return patched(jpeg, at + 5, ">HH", height, width)


def jpeg_seeds(build, folder):
    advert = build / "pictures" / "reklama.jpg"
    write(folder, "reklama.jpg", advert.read_bytes())
    variants = {
        "small.jpg": ["-resize", "24x16"],
        "progressive.jpg": ["-resize", "24x16", "-interlace", "JPEG"],
        "grey.jpg": ["-resize", "24x16", "-colorspace", "Gray"],
        "full-chroma.jpg": ["-resize", "20x12", "-sampling-factor", "1x1"],
        "cmyk.jpg": ["-resize", "16x16", "-colorspace", "CMYK"],
        "arithmetic.jpg": ["-resize", "16x16", "-define", "jpeg:arithmetic-coding=true"],
        "low-quality.jpg": ["-resize", "40x24", "-quality", "5"],
    }
    small = None
    for name, options in variants.items():
        data = converted(["convert", "{in}", *options, "-strip", "{out}"], advert, ".jpg")
        if data is not None:
            write(folder, name, data)
            small = small or data
    small = small or advert.read_bytes()
    broken_common(folder, small, 2, b"\x00\x00")
    for name, size in {"huge-65535x65535": (65535, 65535), "zero-width": (0, 16),
                       "one-by-65535": (1, 65535)}.items():
        data = with_declared_size(small, *size)
        if data is not None:
            write(folder, f"broken-{name}.jpg", data)
    # The entropy-coded data after the scan header mangled: a file that
    # decodes with warnings only.
    scan = small.find(b"\xff\xda")
    if scan > 0:
        mangled = bytearray(small)
        for i in range(scan + 20, min(len(small) - 2, scan + 60)):
            mangled[i] ^= 0x5A
        write(folder, "broken-scan-data.jpg", bytes(mangled))


# ---- WAV --------------------------------------------------------------------

def pcm_wav(channels, rate, bits, pcm):
    block = channels * bits // 8
    header = b"RIFF" + struct.pack("<I", 36 + len(pcm)) + b"WAVEfmt "
    header += struct.pack("<IHHIIHH", 16, 1, channels, rate, rate * block, block, bits)
    return header + b"data" + struct.pack("<I", len(pcm)) + pcm


def wav_seeds(build, folder):
    cues = sorted((build / "bin").glob("*.wav"))
    for cue in cues:
        write(folder, cue.name, cue.read_bytes())
    star = (build / "bin" / "Star.wav").read_bytes()
    channels, rate, bits = struct.unpack_from("<HIxxxxxxH", star, 22)
    # 256 frames of the star's cue in its own format.
    short = pcm_wav(channels, rate, bits, star[44:44 + 256 * channels * bits // 8])
    write(folder, "short.wav", short)
    source = folder / "short.wav"
    encodings = {
        "u-law.wav": ["-e", "u-law"], "a-law.wav": ["-e", "a-law"],
        "ima-adpcm.wav": ["-e", "ima-adpcm"], "ms-adpcm.wav": ["-e", "ms-adpcm"],
        "8-bit.wav": ["-b", "8"], "24-bit.wav": ["-b", "24"], "32-bit.wav": ["-b", "32"],
        "float.wav": ["-e", "floating-point", "-b", "32"],
        "stereo.wav": ["-c", "2"], "six-channels.wav": ["-c", "6"],
    }
    for name, options in encodings.items():
        data = converted(["sox", "{in}", *options, "{out}"], source, ".wav")
        if data is not None:
            write(folder, name, data)
    broken_common(folder, short, 4, b"RIFX")
    write(folder, "broken-not-wave.wav", short[:8] + b"AVI " + short[12:])
    write(folder, "broken-header-only.wav", short[:44])
    write(folder, "broken-data-4gb.wav", patched(short, 40, "<I", 0xFFFFFFF0))
    write(folder, "broken-riff-4gb.wav", patched(short, 4, "<I", 0xFFFFFFF0))
    write(folder, "broken-fmt-2gb.wav", patched(short, 16, "<I", 0x7FFFFFFF))
    write(folder, "broken-no-channels.wav", patched(short, 22, "<H", 0))
    write(folder, "broken-no-rate.wav", patched(short, 24, "<I", 0))
    write(folder, "broken-no-block.wav", patched(short, 32, "<H", 0))
    write(folder, "broken-12-bit.wav", patched(short, 34, "<H", 12))
    fact = b"fact" + struct.pack("<II", 4, 0xFFFFFFF0)
    write(folder, "broken-fact-4g-frames.wav",
          patched(short[:36] + fact + short[36:], 4, "<I", len(short) - 8 + len(fact)))


# ---- BMP --------------------------------------------------------------------

def bmp24(width, height, rows):
    """A bottom-up 24-bit bitmap of the given rows (top row first)."""
    stride = (width * 3 + 3) // 4 * 4
    pixels = b"".join(row[:width * 3].ljust(stride, b"\0") for row in reversed(rows))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(info) + len(pixels), 0, 0, 54) + info + pixels


def bitmap_seeds(build, folder):
    clouds = (build / "bin" / "Chmury.bmp").read_bytes()
    write(folder, "Chmury.bmp", clouds)
    width, height, bits = struct.unpack_from("<iixxH", clouds, 18)
    offset = struct.unpack_from("<I", clouds, 10)[0]
    stride = (width * bits // 8 + 3) // 4 * 4
    # The top-left 15 x 10 of the clouds: an odd width, so rows are padded.
    rows = [clouds[offset + (height - 1 - y) * stride:][:15 * 3] for y in range(10)]
    small = bmp24(15, 10, rows)
    write(folder, "small.bmp", small)
    source = folder / "small.bmp"
    formats = {
        "palette.bmp": ["-type", "Palette", "BMP3:{out}"],
        "rle8.bmp": ["-type", "Palette", "-compress", "RLE", "BMP3:{out}"],
        "mono.bmp": ["-monochrome", "BMP3:{out}"],
        "os2.bmp": ["BMP2:{out}"],
        "alpha.bmp": ["-alpha", "on", "-channel", "A", "-evaluate", "set", "50%", "BMP:{out}"],
        "rgb565.bmp": ["-define", "bmp:subtype=RGB565", "BMP:{out}"],
    }
    for name, options in formats.items():
        data = converted(["convert", "{in}", *options], source, ".bmp")
        if data is not None:
            write(folder, name, data)
    broken_common(folder, small, 2, b"MB")
    write(folder, "broken-headers-only.bmp", small[:54])
    write(folder, "broken-huge-width.bmp", patched(small, 18, "<i", 0x7FFFFFFF))
    write(folder, "broken-huge-height.bmp", patched(small, 22, "<i", -0x7FFFFFFF))
    write(folder, "broken-65535-square.bmp", patched(patched(small, 18, "<i", 65535), 22, "<i", 65535))
    write(folder, "broken-no-bits.bmp", patched(small, 28, "<H", 0))
    write(folder, "broken-pixels-beyond-file.bmp", patched(small, 10, "<I", 0xFFFFFF00))
    write(folder, "broken-info-size.bmp", patched(small, 14, "<I", 0xFFFFFFFF))
    write(folder, "broken-rle-on-24-bit.bmp", patched(small, 30, "<I", 1))


def main():
    build, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    for name, make in {"jpeg": jpeg_seeds, "wav": wav_seeds, "bitmap": bitmap_seeds}.items():
        folder = out / name
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir(parents=True)
        make(build, folder)
        print(f"make_seeds: {name}: {len(list(folder.iterdir()))} seeds in {folder}")


if __name__ == "__main__":
    main()
