// The built site served on 127.0.0.1 and one browser for the tests of a describe block: call it
// inside the block; `site` and `browser` are set before its tests run and closed after them.
import { after, before } from 'node:test';

import { launch, siteDir } from './browser.mjs';
import { serve } from './server.mjs';

export function servedSite() {
  const fixture = { site: null, browser: null };
  before(async () => {
    fixture.site = await serve([['/', siteDir()]]);
    fixture.browser = await launch();
  });
  after(async () => {
    await fixture.browser?.close();
    await fixture.site?.close();
  });
  return fixture;
}
