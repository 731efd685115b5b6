# Times a text editor opening a file on an X display: from its start until its CPU time has
# not grown for three seconds (it has read, laid out and drawn the file), and its peak memory.
#
#   DISPLAY=:N CPU=K python3 bench/editor_open.py EDITOR FILE
import os
import subprocess
import sys
import time

SETTLED_SECONDS = 3.0
GIVE_UP_SECONDS = 600.0


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def peak_mib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) // 1024
    return -1


def main():
    argv = sys.argv[1:]
    start = time.perf_counter()
    # taskset runs the editor in its own process, which keeps the pid.
    child = subprocess.Popen(["taskset", "-c", os.environ.get("CPU", "0")] + argv,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    last, last_change = -1, start
    while time.perf_counter() - last_change < SETTLED_SECONDS and time.perf_counter() - start < GIVE_UP_SECONDS:
        ticks = cpu_ticks(child.pid)
        if ticks != last:
            last, last_change = ticks, time.perf_counter()
        time.sleep(0.05)
    settled = time.perf_counter() - last_change >= SETTLED_SECONDS
    print(f"{os.path.basename(argv[0])} settled={'yes' if settled else 'no'} s={last_change - start:.2f} "
          f"cpu_s={last / os.sysconf('SC_CLK_TCK'):.2f} peak_mib={peak_mib(child.pid)}")
    child.terminate()
    child.wait()


if __name__ == "__main__":
    main()
