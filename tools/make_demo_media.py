#!/usr/bin/env python3
"""Writes the media files of the demo project into examples/demo/media/: a chime and a music loop
(WAV), a short video (Theora in Ogg), a two-page manual (PDF) and an animated Flash movie (SWF).
Everything is drawn here, byte by byte, so the files are small and reproducible; the video's frames
are encoded by GStreamer (gst-launch-1.0 with the base plugins).

Usage: tools/make_demo_media.py [OUTPUT_FOLDER]
"""
import math
import os
import struct
import sys


# ---- sound ----

def wav(samples, rate):
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(s)))) for s in samples)
    return (b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE" +
            b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16) +
            b"data" + struct.pack("<I", len(data)) + data)


def tone(freq, seconds, rate, volume=9000.0, decay=4.0):
    n = int(seconds * rate)
    return [volume * math.exp(-decay * i / rate) * math.sin(2 * math.pi * freq * i / rate) for i in range(n)]


def mix(*tracks):
    length = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(length)]


def chime(rate=11025):
    first = tone(880, 1.2, rate)
    second = [0.0] * int(0.15 * rate) + tone(1318.5, 1.05, rate, 7000)
    return wav(mix(first, second), rate)


def music(rate=11025):
    # A calm four-bar arpeggio that loops without a click: every note dies away within its bar.
    notes = [261.6, 329.6, 392.0, 523.3, 220.0, 261.6, 329.6, 440.0,
             174.6, 220.0, 261.6, 349.2, 196.0, 246.9, 293.7, 392.0]
    samples = []
    for f in notes:
        samples += tone(f, 0.25, rate, 6000, 9.0)
    return wav(samples, rate)


# ---- video: frames drawn here, encoded to Theora in Ogg by GStreamer (gst-launch-1.0) ----

def intro_frames(width, height, count):
    """A sun crossing a sky above rolling hills while two clouds drift by: raw RGB frames."""
    sky = [(int(20 + 40 * y / height), int(60 + 110 * y / height), int(140 + 90 * y / height)) for y in range(height)]
    for n in range(count):
        t = n / (count - 1)
        sun_x = width * (0.1 + 0.8 * t)
        sun_y = height * (0.42 - 0.25 * math.sin(math.pi * t))
        # Each cloud: centre and half sizes of an ellipse, moving right, wrapping round.
        clouds = [((width * (0.15 + 0.5 * t)) % (width * 1.3) - width * 0.15, height * 0.22, width * 0.12, height * 0.06),
                  ((width * (0.75 + 0.3 * t)) % (width * 1.3) - width * 0.15, height * 0.36, width * 0.09, height * 0.05)]
        frame = bytearray()
        for y in range(height):
            for x in range(width):
                ground = (height * 0.72 + height * 0.05 * math.sin(x / 23.0 + 6.0 * t) +
                          height * 0.03 * math.sin(x / 9.0))
                d2 = (x - sun_x) ** 2 + (y - sun_y) ** 2
                if y > ground:
                    shade = int(30 * (y - ground) / height)
                    pixel = (40 - shade // 2, 140 - shade, 60 - shade // 2)
                elif d2 < (height * 0.09) ** 2:
                    pixel = (250, 205, 60)
                elif d2 < (height * 0.13) ** 2:
                    r, g, b = sky[y]
                    pixel = ((r + 250) // 2, (g + 205) // 2, (b + 60) // 2)
                else:
                    pixel = sky[y]
                if y <= ground:
                    for cx, cy, rx, ry in clouds:
                        if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 < 1:
                            r, g, b = pixel
                            pixel = ((r + 3 * 245) // 4, (g + 3 * 248) // 4, (b + 3 * 252) // 4)
                frame += bytes(pixel)
        yield bytes(frame)


def intro_video(width=320, height=192, count=96, fps=16):
    import subprocess
    import tempfile
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "intro.ogv")
        pipeline = ["gst-launch-1.0", "-q", "fdsrc", "fd=0", "!",
                    "rawvideoparse", "width=%d" % width, "height=%d" % height, "format=rgb",
                    "framerate=%d/1" % fps, "!", "videoconvert", "!", "theoraenc", "quality=40", "!",
                    "oggmux", "!", "filesink", "location=" + out]
        encoder = subprocess.Popen(pipeline, stdin=subprocess.PIPE)
        for frame in intro_frames(width, height, count):
            encoder.stdin.write(frame)
        encoder.stdin.close()
        if encoder.wait() != 0:
            raise SystemExit("gst-launch-1.0 could not encode the video")
        with open(out, "rb") as f:
            return f.read()


# ---- document ----

def pdf(pages):
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>", None, b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
    kids = []
    for content in pages:
        stream = content.encode("latin-1")
        objects.append(b"<< /Length %d >>\nstream\n" % len(stream) + stream + b"\nendstream")
        objects.append(b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] "
                       b"/Resources << /Font << /F1 3 0 R >> >> /Contents %d 0 R >>" % (len(objects)))
        kids.append(len(objects))
    objects[1] = b"<< /Type /Pages /Kids [" + b" ".join(b"%d 0 R" % k for k in kids) + b"] /Count %d >>" % len(kids)
    out = b"%PDF-1.4\n"
    offsets = []
    for i, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % i + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    out += b"".join(b"%010d 00000 n \n" % o for o in offsets)
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return out


def text(x, y, size, line, rgb="0 0 0"):
    line = line.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")
    return "BT %s rg /F1 %d Tf %d %d Td (%s) Tj ET\n" % (rgb, size, x, y, line)


def manual():
    first = "0.16 0.36 0.72 rg 0 722 595 120 re f\n" + text(50, 770, 34, "Menuvia demo manual", "1 1 1")
    body = ["This manual is a PDF document shown by the PDF reader object.",
            "Scroll down to reach the second page.", "",
            "The menu on this page also plays a video, shows a web page",
            "and runs a Flash movie. Each of them is loaded only when",
            "a page that holds it is shown."]
    for i, line in enumerate(body):
        first += text(50, 660 - 26 * i, 16, line)
    first += "0.95 0.75 0.15 rg 50 300 495 120 re f\n" + text(70, 350, 22, "Tip: double-click an object in the designer.")
    second = "0.16 0.36 0.72 rg 0 792 595 50 re f\n" + text(50, 808, 20, "Page 2", "1 1 1")
    second += text(50, 700, 16, "The end of the manual. Thank you for reading.")
    return pdf([first, second])


# ---- Flash movie ----

class Bits:
    def __init__(self):
        self.bits = ""

    def ub(self, value, n):
        self.bits += format(value, "0%db" % n) if n else ""

    def sb(self, value, n):
        self.ub(value & ((1 << n) - 1), n)

    def data(self):
        padded = self.bits + "0" * (-len(self.bits) % 8)
        return bytes(int(padded[i:i + 8], 2) for i in range(0, len(padded), 8))


def rect(xmin, xmax, ymin, ymax):
    b = Bits()
    b.ub(16, 5)
    for v in (xmin, xmax, ymin, ymax):
        b.sb(v, 16)
    return b.data()


def tag(code, body):
    if len(body) < 63:
        return struct.pack("<H", (code << 6) | len(body)) + body
    return struct.pack("<HI", (code << 6) | 63, len(body)) + body


def rectangle_shape(shape_id, w, h, rgb):
    """DefineShape: a w × h rectangle (twips) of one colour with its corner at the origin."""
    body = struct.pack("<H", shape_id) + rect(0, w, 0, h)
    body += bytes([1, 0x00]) + bytes(rgb) + bytes([0])  # one solid fill, no line styles
    b = Bits()
    b.ub(1, 4)  # fill bits
    b.ub(0, 4)  # line bits
    b.ub(0, 1); b.ub(0, 1); b.ub(0, 1); b.ub(1, 1); b.ub(0, 1); b.ub(1, 1)  # style change: fill 1, move
    b.ub(16, 5); b.sb(0, 16); b.sb(0, 16)
    b.ub(1, 1)  # fill style 1
    for dx, dy in ((w, 0), (0, h), (-w, 0), (0, -h)):
        b.ub(1, 1); b.ub(1, 1); b.ub(14, 4)  # straight edge, 16-bit deltas
        b.ub(0, 1)  # vertical or horizontal
        b.ub(1 if dx == 0 else 0, 1)
        b.sb(dy if dx == 0 else dx, 16)
    b.ub(0, 6)  # end of shape
    return tag(2, body + b.data())


def place(depth, shape_id, x, y, first):
    b = Bits()
    b.ub(0, 1); b.ub(0, 1); b.ub(17, 5); b.sb(x, 17); b.sb(y, 17)
    flags = 0x06 if first else 0x05  # matrix and character, or matrix and move
    body = bytes([flags]) + struct.pack("<H", depth)
    if first:
        body += struct.pack("<H", shape_id)
    return tag(26, body + b.data())


def intro_movie(width=400, height=300, frames=48, fps=24):
    tw, th = width * 20, height * 20
    body = rect(0, tw, 0, th) + struct.pack("<HH", fps << 8, frames)
    body += tag(9, bytes([0x1d, 0x2b, 0x53]))  # a deep blue stage
    body += rectangle_shape(1, 120 * 20, 120 * 20, (0xf2, 0xb1, 0x34))
    body += rectangle_shape(2, 60 * 20, 60 * 20, (0xe4, 0x57, 0x2e))
    body += rectangle_shape(3, tw, 40 * 20, (0x76, 0xb0, 0x41))
    for n in range(frames):
        t = n / frames
        big_x = int((40 + (width - 200) * (0.5 - 0.5 * math.cos(2 * math.pi * t))) * 20)
        small_y = int((40 + 140 * abs(math.sin(2 * math.pi * t))) * 20)
        body += place(1, 3, 0, th - 40 * 20, n == 0)
        body += place(2, 1, big_x, 60 * 20, n == 0)
        body += place(3, 2, tw - 100 * 20, small_y, n == 0)
        body += tag(1, b"")
    body += tag(0, b"")
    return b"FWS" + bytes([10]) + struct.pack("<I", 8 + len(body)) + body


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "examples", "demo", "media")
    os.makedirs(folder, exist_ok=True)
    files = {
        "welcome.wav": chime(),
        "music.wav": music(),
        "intro.ogv": intro_video(),
        "manual.pdf": manual(),
        "intro.swf": intro_movie(),
    }
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
        print("%-12s %7d bytes" % (name, len(data)))


if __name__ == "__main__":
    main()
