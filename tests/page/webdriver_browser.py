"""What the checks do with a browser that Selenium drives over WebDriver (Chromium, WebKitGTK):
scripts, the pointer at viewport points, keys, screenshots. Firefox's (firefox.py, over WebDriver
BiDi) gives the same operations."""

import io

from PIL import Image
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
from selenium.webdriver.common.keys import Keys

SCRIPT_TIMEOUT = 60  # seconds an asynchronous script may take (a run on the real timers takes a few)


class WebDriverBrowser:
    """A browser behind a Selenium driver; the engine's class starts the driver and fits its viewport."""

    name = ""
    can_go_offline = False

    def __init__(self, driver, scale):
        self.driver = driver
        self.scale = scale
        driver.set_script_timeout(SCRIPT_TIMEOUT)

    def check_viewport(self, viewport):
        """Quits and says so when the engine does not show the viewport at the ratio asked for."""
        shown = self.script("return [innerWidth, innerHeight, devicePixelRatio]")
        if shown != [viewport[0], viewport[1], self.scale]:
            self.quit()
            raise RuntimeError(f"{self.name} shows a {shown[0]} x {shown[1]} viewport at ratio {shown[2]}, "
                               f"not {viewport[0]} x {viewport[1]} at {self.scale}")

    def get(self, url):
        self.driver.get(url)

    def script(self, body, *arguments):
        return self.driver.execute_script(body, *arguments)

    def async_script(self, body, *arguments):
        return self.driver.execute_async_script(body, *arguments)

    def pointer(self, x, y, clicks=0):
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(x, y)
        for _ in range(clicks):
            actions.pointer_action.click()
        actions.perform()

    def move(self, x, y):
        self.pointer(x, y)

    def click(self, x, y, count=1):
        self.pointer(x, y, count)

    def press(self, x, y):
        """The primary button held down at a point; release() lets it go."""
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(x, y)
        actions.pointer_action.pointer_down()
        actions.perform()

    def release(self):
        actions = ActionBuilder(self.driver)
        actions.pointer_action.pointer_up()
        actions.perform()

    def key_down(self, key):
        ActionChains(self.driver).key_down(key).perform()

    def key_up(self, key):
        ActionChains(self.driver).key_up(key).perform()

    def wheel(self, x, y, notches, across=False):
        """The wheel turned over a point, a notch (120) an event: up for negative notches (left
        for negative ones turned across)."""
        delta = -120 if notches < 0 else 120
        for _ in range(abs(notches)):
            ActionChains(self.driver).scroll_from_origin(ScrollOrigin.from_viewport(x, y), delta if across else 0,
                                                         0 if across else delta).perform()

    def key(self, key, shift=False):
        """A key, with Shift held (shift True) or the key given as shift held."""
        chain = ActionChains(self.driver)
        if shift:
            held = Keys.SHIFT if shift is True else shift
            chain.key_down(held).send_keys(key).key_up(held)
        else:
            chain.send_keys(key)
        chain.perform()

    def screenshot(self):
        return Image.open(io.BytesIO(self.driver.get_screenshot_as_png())).convert("RGB")

    def set_offline(self, offline):
        pass

    def quit(self):
        try:
            self.driver.quit()
        except WebDriverException:
            pass
